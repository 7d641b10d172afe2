/*
 * Keyboard listeners register one handler that calls onKeyPressed or onKeyReleased, chosen by the
 * event's pressed state, and skip an unset one. create returns an autoreleased listener or null.
 */
#include "engine/base/EventListenerKeyboard.h"

#include <new>

namespace cocos2d {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerKeyboard::init() {
    // The callbacks are read at call time, so they may be set after the listener is added.
    auto forward = [this](Event* event) {
        auto* key = static_cast<EventKeyboard*>(event);
        const KeyCallback& callback = key->isPressed() ? onKeyPressed : onKeyReleased;
        if (callback)
            callback(key->getKeyCode(), event);
    };
    return EventListener::init(Type::KEYBOARD, ID_KEYBOARD, forward);
}

bool EventListenerKeyboard::checkAvailable() {
    // Available once at least one of the two callbacks is set.
    return onKeyPressed || onKeyReleased;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    // A failed create gives null, and then nothing is copied.
    EventListenerKeyboard* copy = create();
    if (copy) {
        copy->onKeyPressed = onKeyPressed;
        copy->onKeyReleased = onKeyReleased;
    }
    return copy;
}

} // namespace cocos2d
