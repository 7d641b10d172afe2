/*
 * Shows a window of _viewSize onto a container node whose position is the content offset.
 * initWithViewSize adopts the container as a part and registers a touch listener. A touch that
 * begins inside the window sets _dragging, and each move shifts the container by the touch's
 * motion, clamped between minContainerOffset and maxContainerOffset. Offset and zoom changes go
 * through didScroll and didZoom to the delegate, which the view retains through retainDelegate
 * when it is a Ref. Once the container has been removed, most calls do nothing or return defaults.
 */
#include "engine/extension/ScrollView.h"

#include "engine/2d/NodePart.h"
#include "engine/base/Director.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/Touch.h"
#include "engine/base/events/TouchForwarding.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace extension {

ScrollView* ScrollView::create(const Size& size, Node* container) {
    return autoreleasedIfInitialised(new (std::nothrow) ScrollView(),
                                     [&](ScrollView* view) { return view->initWithViewSize(size, container); });
}

ScrollView::~ScrollView() {
    // Lets go of the delegate, releasing it when it is a Ref.
    retainDelegate<ScrollViewDelegate>(_delegate, nullptr);
}

bool ScrollView::init() {
    return initWithViewSize(Size(200.0f, 200.0f));
}

bool ScrollView::initWithViewSize(const Size& size, Node* container) {
    if (!Layer::init())
        return false;
    if (!container)
        container = Node::create();
    if (!container)
        return false;
    // A bottom-left anchor at zero makes the container's position equal to the content offset,
    // with offset zero showing the container's lower left corner.
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    container->setPosition(Vec2::ZERO);
    adoptPart(this, _container, container);
    _viewSize = size;
    _eventDispatcher->addEventListenerWithSceneGraphPriority(createForwardingTouchListener(this, true), this);
    return true;
}

void ScrollView::childRemoved(Node* child) {
    forgetPart(_container, child);
}

void ScrollView::setContentOffset(const Vec2& offset) {
    if (!_container)
        return;
    _container->setPosition(offset);
    didScroll();
}

Vec2 ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2::ZERO;
}

void ScrollView::setZoomScale(float scale) {
    if (!_container)
        return;
    _container->setScale(scale);
    didZoom();
}

float ScrollView::getZoomScale() const {
    // Only the X scale is read as the zoom.
    return _container ? _container->getScaleX() : 1.0f;
}

Vec2 ScrollView::minContainerOffset() const {
    if (!_container)
        return Vec2::ZERO;
    const Size& content = _container->getContentSize();
    // For example, a 200 by 200 window over 300 by 500 content at scale 1 gives (-100, -300).
    const Vec2 least(_viewSize.width - content.width * _container->getScaleX(),
                     _viewSize.height - content.height * _container->getScaleY());
    // X is capped at 0, so a container narrower than the window stays at its left edge.
    return Vec2(std::min(least.x, 0.0f), least.y);
}

// A container lower than the window stays at its top edge.
Vec2 ScrollView::maxContainerOffset() const {
    const Vec2 least = minContainerOffset();
    // For example, content 100 high in a 200 high window gives least.y 100, so min and max are
    // both 100 and the top edges stay aligned; taller content gets a maximum of 0.
    return Vec2(0.0f, std::max(least.y, 0.0f));
}

void ScrollView::setDelegate(ScrollViewDelegate* delegate) {
    retainDelegate(_delegate, delegate);
}

void ScrollView::didScroll() {
    if (ScrollViewDelegate* delegate = _delegate) {
        // The delegate may replace itself through setDelegate during the call, which would release
        // it; the hold keeps it alive until the call returns.
        KeepAlive hold(delegate);
        delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::didZoom() {
    if (ScrollViewDelegate* delegate = _delegate) {
        KeepAlive hold(delegate);
        delegate->scrollViewDidZoom(this);
    }
}

bool ScrollView::isTouchInView(Touch* touch) const {
    // The window is measured in this node's own space, from its origin.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(0.0f, 0.0f, _viewSize.width, _viewSize.height).containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (!_container || !isVisible() || !isTouchInView(touch))
        return false;
    _dragging = true;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!_dragging || !_container)
        return;
    // The previous location is in view coordinates, so it is converted to GL coordinates before it
    // is subtracted.
    const Vec2 delta = touch->getLocation() - Director::getInstance()->convertToGL(touch->getPreviousLocationInView());
    const Vec2 least = minContainerOffset();
    const Vec2 most = maxContainerOffset();
    const Vec2 wanted = getContentOffset() + delta;
    // Each axis is clamped on its own: a wanted y of -350 with a least of -300 becomes -300, and
    // std::clamp's bounds hold because each maximum is at least the minimum.
    setContentOffset(Vec2(std::clamp(wanted.x, least.x, most.x), std::clamp(wanted.y, least.y, most.y)));
}

void ScrollView::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    _dragging = false;
}

void ScrollView::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    _dragging = false;
}

} // namespace extension
} // namespace cocos2d
