#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {

// Exists so scripts can hold the user type "ScheduleHandlerDelegate"; it schedules nothing.
class ScheduleHandlerDelegate : public Ref {
public:
    static ScheduleHandlerDelegate* create();
    virtual void update(float elapsed) {}
};

} // namespace cocos2d
