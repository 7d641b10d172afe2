/*
 * A mouse event whose kind is fixed at construction, with the cursor point, button and scroll
 * amounts set afterwards through setters.
 */
#pragma once

#include "engine/base/events/Event.h"
#include "engine/math/Vec2.h"

namespace cocos2d {

// The mouse went down, up, moved or scrolled, at a point in the view (origin bottom left).
class EventMouse : public Event {
public:
    enum class MouseEventType {
        MOUSE_NONE,
        MOUSE_DOWN,
        MOUSE_UP,
        MOUSE_MOVE,
        MOUSE_SCROLL,
    };

    explicit EventMouse(MouseEventType mouseEventCode) : Event(Type::MOUSE), _mouseEventType(mouseEventCode) {}

    MouseEventType getMouseEventType() const { return _mouseEventType; }
    void setCursorPosition(float x, float y) { _position.set(x, y); }
    float getCursorX() const { return _position.x; }
    float getCursorY() const { return _position.y; }
    void setMouseButton(int button) { _mouseButton = button; }
    int getMouseButton() const { return _mouseButton; }
    // The scroll amounts are stored whatever the event kind; nothing here ties them to
    // MOUSE_SCROLL.
    void setScrollData(float scrollX, float scrollY) { _scroll.set(scrollX, scrollY); }
    float getScrollX() const { return _scroll.x; }
    float getScrollY() const { return _scroll.y; }

private:
    MouseEventType _mouseEventType;
    // Stays -1 until setMouseButton is called, so an event that never had a button set is told
    // apart from any button number.
    int _mouseButton = -1;
    Vec2 _position;
    Vec2 _scroll;
};

} // namespace cocos2d
