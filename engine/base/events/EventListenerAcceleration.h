#pragma once

#include "engine/base/events/EventListener.h"

namespace cocos2d {

class Acceleration;

// Hears accelerometer readings through the callback given at creation.
class EventListenerAcceleration : public EventListener {
public:
    using AccelerationCallback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(const AccelerationCallback& callback);

    bool checkAvailable() override;
    EventListenerAcceleration* clone() override;

    // Public so that a creator can build the callback around the listener before initialising it.
    EventListenerAcceleration() = default;
    bool init(const AccelerationCallback& callback);

private:
    AccelerationCallback _onAccelerationEvent;
};

} // namespace cocos2d
