#pragma once

#include "engine/ui/Layout.h"

#include <functional>

namespace cocos2d {
namespace ui {

// Pages side by side, one shown at a time. A horizontal swipe longer than a quarter of the
// width turns to the next or previous page and tells the listener TURNING.
class PageView : public Layout {
public:
    enum class EventType {
        TURNING,
    };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    static PageView* create();
    bool init() override;

    void addEventListener(const ccPageViewCallback& callback) { _pageViewEventCallback = callback; }
    // Pages are children, placed one view width apart.
    void addPage(Widget* page);
    ssize_t getPageCount() const { return _pages.size(); }
    ssize_t getCurrentPageIndex() const { return _currentPageIndex; }
    // Shows the page without telling the listener.
    void setCurrentPageIndex(ssize_t index);
    std::string getDescription() const override { return "PageView"; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    PageView() = default;
    void onSizeChanged() override;

private:
    void placePages();

    Vector<Widget*> _pages;
    ssize_t _currentPageIndex = -1;
    Vec2 _touchStart;
    ccPageViewCallback _pageViewEventCallback;
};

} // namespace ui
} // namespace cocos2d
