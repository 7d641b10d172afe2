/*
 * Lays the pages side by side, one content width apart, with the current page at the view's
 * origin. Adding a page, changing the index or resizing re-places them all. When a touch ends more
 * than a quarter of the width from where it began, horizontally, the view turns to the
 * neighbouring page, if there is one, and reports TURNING.
 */
#include "engine/ui/PageView.h"

#include "engine/base/events/Touch.h"

#include <cmath>
#include <new>

namespace cocos2d {
namespace ui {

PageView* PageView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) PageView(), [](PageView* view) { return view->init(); });
}

bool PageView::init() {
    if (!Layout::init())
        return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::addPage(Widget* page) {
    if (!page || _pages.contains(page))
        return;
    _pages.pushBack(page);
    addChild(page);
    // The first page added becomes the current one.
    if (_currentPageIndex < 0)
        _currentPageIndex = 0;
    placePages();
}

void PageView::setCurrentPageIndex(ssize_t index) {
    // An out-of-range index leaves the current page as it is.
    if (index < 0 || index >= _pages.size())
        return;
    _currentPageIndex = index;
    placePages();
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    placePages();
}

void PageView::placePages() {
    const float width = _contentSize.width;
    for (ssize_t index = 0; index < _pages.size(); ++index) {
        Widget* page = _pages.at(index);
        const Vec2& anchor = page->getAnchorPoint();
        const Size& size = page->getContentSize();
        // Worked example: with width 300 and current index 1, page 0's slot starts at x = -300 and
        // page 2's at 300. The anchor term puts each page's left edge at the start of its slot.
        page->setPosition(Vec2(width * static_cast<float>(index - _currentPageIndex) + size.width * anchor.x,
                               size.height * anchor.y));
    }
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event))
        return false;
    // The start point is kept in the same coordinates as the end point, so the swipe is their x
    // difference.
    _touchStart = touch->getLocation();
    return true;
}

// A swipe to the left shows the next page, to the right the previous one.
void PageView::onTouchEnded(Touch* touch, Event* event) {
    // The view retains itself so it stays alive while the layout's handler and the listener run.
    retain();
    Layout::onTouchEnded(touch, event);
    const float swipe = touch->getLocation().x - _touchStart.x;
    // Worked example: with width 400 the threshold is 100. A swipe of -120 turns to the next page,
    // while a swipe of 80 does nothing.
    const ssize_t target = _currentPageIndex + (swipe < 0.0f ? 1 : -1);
    if (std::abs(swipe) > _contentSize.width / 4.0f && target >= 0 && target < _pages.size()) {
        setCurrentPageIndex(target);
        fireCallback(_pageViewEventCallback, static_cast<Ref*>(this), EventType::TURNING);
    }
    release();
}

} // namespace ui
} // namespace cocos2d
