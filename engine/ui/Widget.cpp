/*
 * Base widget behaviour: bright, highlight and enabled state drive the onPressStateChanged hooks.
 * The content size follows the renderer's natural size or the user's size. Renderer nodes are
 * retained in a separate list and drawn in draw. Touches arrive through a forwarding listener
 * created by setTouchEnabled. onTouchBegan accepts a touch only on an enabled, visible widget that
 * the touch hits, and takes the focus. Move, end and cancel update the highlight and fire the
 * touch callback. A release on the widget runs releaseUpEvent. One static pointer tracks the
 * focused widget across all widgets.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Retained.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventFocus.h"
#include "engine/base/events/EventListenerTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/base/events/TouchForwarding.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace ui {

Widget* Widget::create() {
    auto* widget = new (std::nothrow) Widget();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    // A widget whose init fails is released rather than returned.
    CC_SAFE_RELEASE(widget);
    return nullptr;
}

// Shared by every widget. The destructor clears it so it never points at a destroyed widget.
Widget* Widget::_focusedWidget = nullptr;

Widget::~Widget() {
    if (_focusedWidget == this)
        _focusedWidget = nullptr;
    // Balances the retain taken in addProtectedChild.
    for (Node* renderer : _protectedChildren)
        renderer->release();
}

bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    ignoreContentAdaptWithSize(true);
    setBright(true);
    return true;
}

// --- looks ---

void Widget::setEnabled(bool enabled) {
    // Disabling also switches to the disabled look; enabling returns to the normal look.
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        // Resetting to NONE first defeats setBrightStyle's equality check, so the normal-look hook
        // runs even if the style was already NORMAL.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style)
        return;
    _brightStyle = style;
    applyBrightStyle();
}

// NONE calls no hook.
void Widget::applyBrightStyle() {
    if (_brightStyle == BrightStyle::NORMAL)
        onPressStateChangedToNormal();
    else if (_brightStyle == BrightStyle::HIGHLIGHT)
        onPressStateChangedToPressed();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    // While not bright, a highlight change only shows the disabled look again.
    if (_bright)
        setBrightStyle(_highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    else
        onPressStateChangedToDisabled();
}

// --- size ---

void Widget::setContentSize(const Size& contentSize) {
    _customSize = contentSize;
    // The user's size is always remembered. Example: while ignoring, with a natural size of 40x20,
    // setting 100x50 leaves the content at 40x20. A later ignoreContentAdaptWithSize(false) then
    // uses 100x50.
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : contentSize);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

void Widget::updateContentSizeWithVirtualRenderer() {
    if (_ignoreSize)
        Node::setContentSize(getVirtualRendererSize());
    // onSizeChanged runs even when the custom size is kept, so renderers can be placed again.
    onSizeChanged();
}

// --- renderers ---

void Widget::addProtectedChild(Node* renderer) {
    // Null and repeated renderers are ignored, so each renderer is retained once and released
    // once.
    if (!renderer ||
        std::find(_protectedChildren.begin(), _protectedChildren.end(), renderer) != _protectedChildren.end())
        return;
    renderer->retain();
    _protectedChildren.push_back(renderer);
}

void Widget::removeProtectedChild(Node* renderer) {
    auto found = std::find(_protectedChildren.begin(), _protectedChildren.end(), renderer);
    if (found == _protectedChildren.end())
        return;
    _protectedChildren.erase(found);
    renderer->release();
}

void Widget::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    for (Node* child : _protectedChildren) {
        // Renderers take the cascaded displayed colour and opacity. The setters run only when a
        // value differs.
        if (child->getColor() != _displayedColor)
            child->setColor(_displayedColor);
        if (child->getOpacity() != _displayedOpacity)
            child->setOpacity(_displayedOpacity);
        child->visit(renderer, transform, flags);
    }
}

// --- touches ---

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled)
        return;
    _touchEnabled = enabled;
    if (!enabled) {
        // The listener is dropped with the dispatcher, and a new one is made on the next enable.
        _eventDispatcher->removeEventListener(_touchListener);
        _touchListener = nullptr;
        return;
    }
    // The new listener starts with the current swallow setting.
    _touchListener = createForwardingTouchListener(this, _swallowTouches);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener)
        _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    // The point is converted into this node's space, so the hit rectangle runs from the origin to
    // the content size whatever the anchor.
    return Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isAncestorsVisible() const {
    // Starts at this node and checks every Node ancestor, widget or not.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

bool Widget::isAncestorsEnabled() const {
    // Starts at the parent; onTouchBegan checks this widget's own flag separately.
    for (const Widget* widget = getWidgetParent(); widget; widget = widget->getWidgetParent())
        if (!widget->isEnabled())
            return false;
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* widget = dynamic_cast<Widget*>(node))
            return widget;
    return nullptr;
}

void Widget::requestFocus() {
    // No event is sent when focus is disabled or this widget already has it.
    if (!_focusEnabled || _focusedWidget == this)
        return;
    // Both widgets the event names live until every listener heard it: one may remove either.
    const Retained<Widget> keepPrevious(_focusedWidget);
    const Retained<Widget> keepThis(this);
    // Set before dispatch, so listeners already see isFocused() true on this widget.
    _focusedWidget = this;
    EventFocus event(keepPrevious.get(), this);
    _eventDispatcher->dispatchEvent(&event);
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    // Returning false declines the touch.
    if (!_enabled || !isAncestorsEnabled() || !isAncestorsVisible())
        return false;
    _touchBeganPosition = touch->getLocation();
    // The touch must begin inside the widget; the position is recorded even when it misses.
    if (!hitTest(_touchBeganPosition))
        return false;
    requestFocus();
    setHighlighted(true);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    _touchMovePosition = touch->getLocation();
    // The pressed look follows whether the touch is currently over the widget.
    setHighlighted(hitTest(_touchMovePosition));
    fireTouchEvent(TouchEventType::MOVED);
}

// A release on the widget is a click; anywhere else it only cancels the press. The release point
// itself decides, so a release outside counts as one even when no move reported the way out.
void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    _touchEndPosition = touch->getLocation();
    const bool inside = hitTest(_touchEndPosition);
    // The pressed look ends before any callback runs.
    setHighlighted(false);
    if (inside) {
        // releaseUpEvent may call the click callback, which fireTouchEvent's own retain does not
        // cover.
        retain();
        releaseUpEvent();
        release();
    } else
        fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

// Callbacks may remove this widget from its parent (an alert closing itself) or replace the
// callbacks: the widget stays alive and the callbacks are copies until they return.
void Widget::fireTouchEvent(TouchEventType type) {
    if (!_touchEventCallback)
        return;
    retain();
    // Copied so a callback that replaces _touchEventCallback does not destroy the function while
    // it runs.
    const ccWidgetTouchCallback callback = _touchEventCallback;
    callback(this, type);
    release();
}

void Widget::releaseUpEvent() {
    fireTouchEvent(TouchEventType::ENDED);
    // The click comes after ENDED, through a copy for the same reason as the touch callback.
    if (_clickEventCallback) {
        const ccWidgetClickCallback callback = _clickEventCallback;
        callback(this);
    }
}

} // namespace ui
} // namespace cocos2d
