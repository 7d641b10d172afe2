#pragma once

#include "engine/2d/Layer.h"

namespace cocos2d {

class Touch;
class Event;
class EventListenerTouchOneByOne;

namespace extension {

// A layer that reports what touches do to it as control events: a mask of EventType bits,
// handed to the script engine (as the control script event) each time something happens. It
// claims a touch that begins inside its bounding box while enabled and visible, and follows it:
// down, drags inside and outside, entering and leaving, release inside or outside, cancel.
class Control : public Layer {
public:
    enum class EventType {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    // The number of EventType bits.
    static constexpr int kEventTypeCount = 9;

    enum class State {
        NORMAL = 1 << 0,
        HIGH_LIGHTED = 1 << 1,
        DISABLED = 1 << 2,
        SELECTED = 1 << 3,
    };

    CREATE_FUNC(Control);
    bool init() override;

    // Sends `events` (any combination of EventType bits) as one control event.
    virtual void sendActionsForControlEvents(EventType events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected) { _selected = selected; }
    bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted) { _highlighted = highlighted; }
    bool isHighlighted() const { return _highlighted; }
    State getState() const;

    // The touch lies inside the bounding box (in the parent's space).
    bool isTouchInside(Touch* touch) const;
    // This control and every ancestor are visible.
    bool hasVisibleParents() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Control() = default;

private:
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _pushed = false;
};

// Combining event bits: Control::EventType::TOUCH_DOWN | Control::EventType::TOUCH_CANCEL.
inline Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<int>(a) | static_cast<int>(b));
}

} // namespace extension
} // namespace cocos2d
