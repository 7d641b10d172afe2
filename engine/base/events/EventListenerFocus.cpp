/*
 * Creates focus listeners that pass the losing and the gaining widget of each focus event to
 * onFocusChanged.
 */
#include "engine/base/events/EventListenerFocus.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/events/EventFocus.h"

namespace cocos2d {

EventListenerFocus* EventListenerFocus::create() {
    return autoreleased(new (std::nothrow) EventListenerFocus(),
                        [](EventListenerFocus* listener) { return listener->init(); });
}

bool EventListenerFocus::init() {
    // Read at call time, so the callback may be set after the listener is added.
    auto forward = [this](Event* event) {
        auto* focus = static_cast<EventFocus*>(event);
        if (onFocusChanged)
            onFocusChanged(focus->getWidgetLoseFocus(), focus->getWidgetGetFocus());
    };
    return EventListener::init(Type::FOCUS, ID_FOCUS, forward);
}

// Checked when the listener is added, so onFocusChanged must be set before adding, even though
// forwarding reads it later.
bool EventListenerFocus::checkAvailable() {
    return onFocusChanged != nullptr;
}

// Copies the callback into a fresh, unregistered listener; if create fails, the result is null.
EventListenerFocus* EventListenerFocus::clone() {
    EventListenerFocus* copy = create();
    if (copy)
        copy->onFocusChanged = onFocusChanged;
    return copy;
}

} // namespace cocos2d
