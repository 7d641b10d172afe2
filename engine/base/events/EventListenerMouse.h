#pragma once

#include "engine/base/events/EventListener.h"
#include "engine/base/events/EventMouse.h"

namespace cocos2d {

// Hears the mouse: one callback per kind of mouse event.
class EventListenerMouse : public EventListener {
public:
    using MouseCallback = std::function<void(EventMouse*)>;

    static EventListenerMouse* create();

    bool checkAvailable() override { return true; }
    EventListenerMouse* clone() override;

    MouseCallback onMouseDown;
    MouseCallback onMouseUp;
    MouseCallback onMouseMove;
    MouseCallback onMouseScroll;

protected:
    EventListenerMouse() = default;
    bool init();
};

} // namespace cocos2d
