/*
 * Creates keyboard listeners that route each key event to onKeyPressed or onKeyReleased according
 * to its pressed flag.
 */
#include "engine/base/events/EventListenerKeyboard.h"

#include "engine/base/Autoreleased.h"

namespace cocos2d {

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new (std::nothrow) EventListenerKeyboard(),
                        [](EventListenerKeyboard* listener) { return listener->init(); });
}

bool EventListenerKeyboard::init() {
    // The callbacks are read at call time, so they may be set after the listener is added.
    auto forward = [this](Event* event) {
        auto* key = static_cast<EventKeyboard*>(event);
        // A key going down selects onKeyPressed and a key going up selects onKeyReleased; if that
        // callback is unset, the event passes silently.
        const KeyCallback& callback = key->isPressed() ? onKeyPressed : onKeyReleased;
        if (callback)
            callback(key->getKeyCode(), event);
    };
    return EventListener::init(Type::KEYBOARD, ID_KEYBOARD, forward);
}

// At least one callback must be set when the listener is added, or addListener refuses it.
bool EventListenerKeyboard::checkAvailable() {
    return onKeyPressed || onKeyReleased;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    EventListenerKeyboard* copy = create();
    if (copy) {
        copy->onKeyPressed = onKeyPressed;
        copy->onKeyReleased = onKeyReleased;
    }
    return copy;
}

} // namespace cocos2d
