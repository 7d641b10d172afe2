/*
 * Turns on touch handling only when the base widget initialises.
 */
#include "engine/ui/AbstractCheckButton.h"

namespace cocos2d {
namespace ui {

bool AbstractCheckButton::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

} // namespace ui
} // namespace cocos2d
