/*
 * Creates mouse listeners whose forwarding picks one of four callbacks by the mouse event's type
 * and calls it with the event.
 */
#include "engine/base/events/EventListenerMouse.h"

#include "engine/base/Autoreleased.h"

namespace cocos2d {

EventListenerMouse* EventListenerMouse::create() {
    return autoreleased(new (std::nothrow) EventListenerMouse(),
                        [](EventListenerMouse* listener) { return listener->init(); });
}

bool EventListenerMouse::init() {
    auto forward = [this](Event* event) {
        auto* mouse = static_cast<EventMouse*>(event);
        // Stays null for MOUSE_NONE, so such an event reaches no callback. An unset callback for
        // the chosen type is skipped as well.
        const MouseCallback* callback = nullptr;
        switch (mouse->getMouseEventType()) {
        case EventMouse::MouseEventType::MOUSE_DOWN:
            callback = &onMouseDown;
            break;
        case EventMouse::MouseEventType::MOUSE_UP:
            callback = &onMouseUp;
            break;
        case EventMouse::MouseEventType::MOUSE_MOVE:
            callback = &onMouseMove;
            break;
        case EventMouse::MouseEventType::MOUSE_SCROLL:
            callback = &onMouseScroll;
            break;
        case EventMouse::MouseEventType::MOUSE_NONE:
            break;
        }
        if (callback && *callback)
            (*callback)(mouse);
    };
    return EventListener::init(Type::MOUSE, ID_MOUSE, forward);
}

// Copies all four callbacks into a fresh, unregistered listener. If create fails, the result is
// null and nothing is copied.
EventListenerMouse* EventListenerMouse::clone() {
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
