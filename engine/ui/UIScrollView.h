#pragma once

#include "engine/ui/Layout.h"

#include <functional>

namespace cocos2d {
namespace ui {

// A layout that shows part of a larger inner container (its real child, where content goes)
// and lets touches drag it along its direction, kept between the edges. The listener hears
// every drag step as SCROLLING, reaching an edge as SCROLL_TO_TOP / BOTTOM / LEFT / RIGHT,
// and the end of a drag as SCROLLING_ENDED. The stand-in does not bounce or scroll by itself.
class ScrollView : public Layout {
public:
    enum class Direction {
        NONE,
        VERTICAL,
        HORIZONTAL,
        BOTH,
    };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    bool init() override;

    virtual void addEventListener(const ccScrollViewCallback& callback) { _scrollViewEventCallback = callback; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _innerContainer; }
    // The inner container is never smaller than the view; it starts with its top at the view's.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    std::string getDescription() const override { return "ScrollView"; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    ScrollView() = default;
    ~ScrollView() override;
    void onSizeChanged() override;
    void fireScrollEvent(EventType type);
    // The touch travelled far enough to be a drag, not a tap.
    bool isDragging() const { return _dragging; }

private:
    void moveInnerContainer(Vec2 delta);
    void endDrag();

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    ccScrollViewCallback _scrollViewEventCallback;
    Vec2 _touchStart;
    bool _dragging = false;
};

} // namespace ui
} // namespace cocos2d
