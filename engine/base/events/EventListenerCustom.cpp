/*
 * Creates custom-event listeners that forward each event of their name to a handler taking
 * EventCustom.
 */
#include "engine/base/events/EventListenerCustom.h"

#include "engine/base/events/EventCustom.h"

#include <new>

namespace cocos2d {

// Returns an autoreleased listener. If allocation or init fails, it deletes the object and returns
// null.
EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = new (std::nothrow) EventListenerCustom();
    if (listener && listener->init(eventName, callback)) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

// Always succeeds, even with an empty callback; checkAvailable then makes addListener refuse the
// listener.
bool EventListenerCustom::init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback) {
    _onCustomEvent = callback;
    // The handler is read at call time so a later assignment of _onCustomEvent takes effect.
    auto forward = [this](Event* event) {
        if (_onCustomEvent)
            _onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(Type::CUSTOM, listenerId, forward);
}

bool EventListenerCustom::checkAvailable() {
    return EventListener::checkAvailable() && _onCustomEvent != nullptr;
}

// The copy keeps the event name and handler but starts unregistered.
EventListenerCustom* EventListenerCustom::clone() {
    return create(getListenerID(), _onCustomEvent);
}

} // namespace cocos2d
