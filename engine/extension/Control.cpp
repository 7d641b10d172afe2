/*
 * Turns what touches do to this layer into control events for the script engine. init registers a
 * touch listener for the control, built by createForwardingTouchListener, at scene-graph priority.
 * onTouchBegan claims a touch, and the moved, ended and cancelled handlers follow it. Each handler
 * first updates the pushed and highlighted flags, then calls sendActionsForControlEvents, which
 * hands the EventType bits to the script engine as an int mask. getState folds the enabled,
 * selected and highlighted flags into a single State.
 */
#include "engine/extension/Control.h"

#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/Touch.h"
#include "engine/base/events/TouchForwarding.h"

namespace cocos2d {
namespace extension {

bool Control::init() {
    if (!Layer::init())
        return false;
    _eventDispatcher->addEventListenerWithSceneGraphPriority(createForwardingTouchListener(this, true), this);
    return true;
}

// A script handler may remove this control (a dialog closing itself): it stays alive until the
// event is delivered.
void Control::sendActionsForControlEvents(EventType events) {
    // The script data points at this local mask, which lives until sendEventToScript returns.
    int mask = static_cast<int>(events);
    retain();
    BasicScriptData data(this, &mask);
    ScriptEvent event(ScriptEventKind::ControlEvent, &data);
    ScriptEngineManager::sendEventToScript(event);
    // This may drop the last reference, so nothing may touch members after it.
    release();
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    // Clearing _pushed makes later moves of an ongoing touch only drop the highlight, with no drag
    // events.
    if (!enabled)
        _pushed = false;
}

Control::State Control::getState() const {
    // Checked in priority order: a control that is both disabled and selected reports DISABLED.
    if (!_enabled)
        return State::DISABLED;
    if (_selected)
        return State::SELECTED;
    return _highlighted ? State::HIGH_LIGHTED : State::NORMAL;
}

bool Control::isTouchInside(Touch* touch) const {
    // The bounding box is in the parent's space, so the touch is converted into that space;
    // without a parent the world location is used as it is.
    const Vec2 location = _parent ? _parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(location);
}

bool Control::hasVisibleParents() const {
    // Walks from this control up through every ancestor, and the first hidden node decides.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

bool Control::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!_enabled || !hasVisibleParents() || !isTouchInside(touch))
        return false;
    _pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

// While pushed, the touch's way in and out of the control is told as drags.
void Control::onTouchMoved(Touch* touch, Event* /*event*/) {
    // A control disabled, released or selected during the touch only loses its highlight and sends
    // nothing.
    if (!_enabled || !_pushed || _selected) {
        if (_highlighted)
            setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight records whether the last move was inside: inside while unhighlighted is an
    // entry, inside while highlighted is a drag inside.
    if (inside && !_highlighted) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (_highlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

void Control::onTouchEnded(Touch* touch, Event* /*event*/) {
    // The state is cleared before the event, so a handler sees the control released and
    // unhighlighted.
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void Control::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    _pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

} // namespace extension
} // namespace cocos2d
