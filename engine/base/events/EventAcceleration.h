/*
 * Wraps one accelerometer reading as an ACCELERATION event. The constructor copies the four fields
 * into a member, and getAcceleration points into this event, so the pointer is valid only while
 * the event lives.
 */
#pragma once

#include "engine/base/events/Acceleration.h"
#include "engine/base/events/Event.h"

namespace cocos2d {

// One accelerometer reading, handed to the acceleration listeners.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration) : Event(Type::ACCELERATION) {
        _acceleration.x = acceleration.x;
        _acceleration.y = acceleration.y;
        _acceleration.z = acceleration.z;
        _acceleration.timestamp = acceleration.timestamp;
    }

    Acceleration* getAcceleration() { return &_acceleration; }

private:
    Acceleration _acceleration;
};

} // namespace cocos2d
