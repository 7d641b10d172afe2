/*
 * Delegates come back autoreleased, so any holder that keeps one must retain it.
 */
#include "lua-host/handlers/ScheduleHandlerDelegate.h"

namespace cocos2d {

ScheduleHandlerDelegate* ScheduleHandlerDelegate::create() {
    auto* delegate = new ScheduleHandlerDelegate();
    delegate->autorelease();
    return delegate;
}

} // namespace cocos2d
