/*
 * Mouse listeners register one handler that picks onMouseDown, onMouseUp, onMouseMove or
 * onMouseScroll by the event's type and calls it only when set. Callbacks are read when an event
 * arrives, so they may be assigned after the listener is added. clone copies all four into a new
 * autoreleased listener.
 */
#include "engine/base/EventListenerMouse.h"

#include <new>

namespace cocos2d {

EventListenerMouse* EventListenerMouse::create() {
    auto* listener = new (std::nothrow) EventListenerMouse();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerMouse::init() {
    auto forward = [this](Event* event) {
        auto* mouse = static_cast<EventMouse*>(event);
        const MouseCallback* callback = nullptr;
        switch (mouse->getMouseEventType()) {
        case EventMouse::MouseEventType::MOUSE_DOWN: callback = &onMouseDown; break;
        case EventMouse::MouseEventType::MOUSE_UP: callback = &onMouseUp; break;
        case EventMouse::MouseEventType::MOUSE_MOVE: callback = &onMouseMove; break;
        case EventMouse::MouseEventType::MOUSE_SCROLL: callback = &onMouseScroll; break;
        // A MOUSE_NONE event leaves callback null, so no callback runs.
        case EventMouse::MouseEventType::MOUSE_NONE: break;
        }
        if (callback && *callback)
            (*callback)(mouse);
    };
    return EventListener::init(Type::MOUSE, ID_MOUSE, forward);
}

EventListenerMouse* EventListenerMouse::clone() {
    // Null when create fails; the four callbacks are copied only into a made listener.
    EventListenerMouse* copy = create();
    if (copy) {
        copy->onMouseDown = onMouseDown;
        copy->onMouseUp = onMouseUp;
        copy->onMouseMove = onMouseMove;
        copy->onMouseScroll = onMouseScroll;
    }
    return copy;
}

} // namespace cocos2d
