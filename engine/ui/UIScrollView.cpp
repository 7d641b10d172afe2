/*
 * Lets a touch drag a larger inner container inside a clipping layout. init creates that
 * container, keeps its own reference to it and adds it as a child. onTouchBegan records where the
 * touch started. onTouchMoved starts a drag once the touch leaves the slop circle, then moves the
 * container by each step of the touch. moveInnerContainer keeps the container between the edges
 * and fires SCROLLING and any edge events. Ending or cancelling a drag fires SCROLLING_ENDED. Each
 * path that calls listeners holds a reference to the view while they run.
 */
#include "engine/ui/UIScrollView.h"

#include "engine/base/Director.h"
#include "engine/base/events/Touch.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace ui {

namespace {

// How far a touch moves before it counts as a drag.
constexpr float kDragSlop = 10.0f;

} // namespace

ScrollView* ScrollView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ScrollView(), [](ScrollView* view) { return view->init(); });
}

ScrollView::~ScrollView() {
    if (_innerContainer)
        _innerContainer->release();
}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    _innerContainer = Layout::create();
    if (!_innerContainer)
        return false;
    // A script can remove the container (removeAllChildren): the view keeps its own reference.
    _innerContainer->retain();
    // Z-order 1 draws the container above any child added at z-order 0.
    addChild(_innerContainer, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (_innerContainer)
        setInnerContainerSize(_innerContainer->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // Example: with a 100x200 view, asking for 100x500 gives a 100x500 container at y = 200 - 500
    // = -300, which lines its top up with the view's top. Asking for 50x50 gives 100x200 at y = 0.
    const Size inner(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    _innerContainer->setContentSize(inner);
    _innerContainer->setPosition(Vec2(0.0f, _contentSize.height - inner.height));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _innerContainer->getContentSize();
}

void ScrollView::fireScrollEvent(EventType type) {
    fireCallback(_scrollViewEventCallback, static_cast<Ref*>(this), type);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event))
        return false;
    _touchStart = touch->getLocation();
    _dragging = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    // Until the touch has moved more than 10 points from where it began, it is still a tap and
    // nothing scrolls. Once a drag starts, every move counts.
    if (!_dragging && touch->getLocation().distance(_touchStart) <= kDragSlop)
        return;
    _dragging = true;
    // The previous location is in view coordinates and is converted to GL so both points share a
    // space. The container follows the finger by exactly that step.
    moveInnerContainer(touch->getLocation() - Director::getInstance()->convertToGL(touch->getPreviousLocationInView()));
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    // Keeps the view alive while the base handler and endDrag run listeners that may remove it.
    retain();
    Layout::onTouchEnded(touch, event);
    endDrag();
    release();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    retain();
    Layout::onTouchCancelled(touch, event);
    endDrag();
    release();
}

void ScrollView::endDrag() {
    // The flag is cleared before the event fires, so a listener that asks isDragging already sees
    // the drag as over.
    const bool dragged = _dragging;
    _dragging = false;
    if (dragged)
        fireScrollEvent(EventType::SCROLLING_ENDED);
}

// Moves along the direction within the edges; arriving at an edge is told once.
void ScrollView::moveInnerContainer(Vec2 delta) {
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    const Size& inner = _innerContainer->getContentSize();
    // The lowest allowed position. Example: view height 200, inner height 500 gives least.y =
    // -300, so y stays within -300..0. At -300 the top of the content shows (SCROLL_TO_TOP); at 0
    // the bottom shows.
    const Vec2 least(_contentSize.width - inner.width, _contentSize.height - inner.height);
    const Vec2 before = _innerContainer->getPosition();
    const Vec2 after(horizontal ? std::clamp(before.x + delta.x, least.x, 0.0f) : before.x,
                     vertical ? std::clamp(before.y + delta.y, least.y, 0.0f) : before.y);
    // With Direction::NONE, or when the container is already pinned at the edge it is pushed
    // against, nothing moves and no event fires.
    if (after == before)
        return;
    // Several listener calls follow; the reference keeps the view alive if one of them removes it.
    retain();
    _innerContainer->setPosition(after);
    fireScrollEvent(EventType::SCROLLING);
    if (vertical && after.y == least.y)
        fireScrollEvent(EventType::SCROLL_TO_TOP);
    if (vertical && after.y == 0.0f)
        fireScrollEvent(EventType::SCROLL_TO_BOTTOM);
    if (horizontal && after.x == 0.0f)
        fireScrollEvent(EventType::SCROLL_TO_LEFT);
    if (horizontal && after.x == least.x)
        fireScrollEvent(EventType::SCROLL_TO_RIGHT);
    release();
}

} // namespace ui
} // namespace cocos2d
