/*
 * Creates acceleration listeners whose base callback unpacks each acceleration event and hands its
 * reading to the user callback.
 */
#include "engine/base/events/EventListenerAcceleration.h"

#include "engine/base/events/EventAcceleration.h"

#include "engine/base/Autoreleased.h"

namespace cocos2d {

EventListenerAcceleration* EventListenerAcceleration::create(const AccelerationCallback& callback) {
    return autoreleased(new (std::nothrow) EventListenerAcceleration(),
                        [&](EventListenerAcceleration* listener) { return listener->init(callback); });
}

// An empty callback fails initialisation. The forwarding lambda captures this and casts the event,
// so it relies on receiving only acceleration events.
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

// The copy shares the callback but starts unregistered, with its own priority and node.
EventListenerAcceleration* EventListenerAcceleration::clone() {
    return create(_onAccelerationEvent);
}

} // namespace cocos2d
