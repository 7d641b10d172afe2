/*
 * Wraps a callback that takes the acceleration and the event in a listener for acceleration
 * events. The forwarding lambda casts each event and passes on its acceleration. create returns an
 * autoreleased listener, or null when allocation fails or the callback is empty.
 */
#include "engine/base/EventListenerAcceleration.h"

#include "engine/base/EventAcceleration.h"

#include <new>

namespace cocos2d {

EventListenerAcceleration* EventListenerAcceleration::create(const AccelerationCallback& callback) {
    auto* listener = new (std::nothrow) EventListenerAcceleration();
    if (listener && listener->init(callback)) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerAcceleration::init(const AccelerationCallback& callback) {
    if (!callback)
        return false;
    _onAccelerationEvent = callback;
    auto forward = [this](Event* event) {
        _onAccelerationEvent(static_cast<EventAcceleration*>(event)->getAcceleration(), event);
    };
    return EventListener::init(Type::ACCELERATION, ID_ACCELERATION, forward);
}

bool EventListenerAcceleration::checkAvailable() {
    return _onAccelerationEvent != nullptr;
}

EventListenerAcceleration* EventListenerAcceleration::clone() {
    // The copy forwards to the same callback through its own listener.
    return create(_onAccelerationEvent);
}

} // namespace cocos2d
