#pragma once

#include "engine/2d/Layer.h"
#include "engine/base/Retained.h"

namespace cocos2d {

class Touch;
class Event;

namespace extension {

class ScrollView;

// Told when a scroll view's content moves or zooms.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

// A layer that shows a window (the view size, from its lower left corner) onto a larger
// container that can be scrolled and zoomed: the content offset is the container's position.
// A touch that begins inside the window drags the container, kept between the window's edges.
// The stand-in does not clip or bounce.
class ScrollView : public Layer {
public:
    CREATE_FUNC(ScrollView);
    // A view of `size` showing `container` (a new empty node when null).
    static ScrollView* create(const Size& size, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& size, Node* container = nullptr);

    void setViewSize(const Size& size) { _viewSize = size; }
    const Size& getViewSize() const { return _viewSize; }
    // Null once a script removed the container: the view then shows, scrolls and zooms nothing.
    Node* getContainer() const { return _container; }

    // Moves the container and tells the delegate.
    void setContentOffset(const Vec2& offset);
    // Zero without a container.
    Vec2 getContentOffset() const;
    // Scales the container and tells the delegate.
    void setZoomScale(float scale);
    // 1 without a container.
    float getZoomScale() const;
    // The offsets dragging may reach: the container's top or right edge at the window's.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // A delegate that is also a cocos2d::Ref is retained for as long as the view uses it, so a
    // view never calls a delegate that has gone.
    void setDelegate(ScrollViewDelegate* delegate);
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    ScrollView() = default;
    ~ScrollView() override;

    // The content moved or zoomed: the delegate hears of it.
    virtual void didScroll();
    virtual void didZoom();
    // The touch lies inside the window.
    bool isTouchInView(Touch* touch) const;
    void childRemoved(Node* child) override;

private:
    Size _viewSize;
    // A part (NodePart.h).
    Node* _container = nullptr;
    ScrollViewDelegate* _delegate = nullptr;
    bool _dragging = false;
};

// Keeps `next` (when it is a cocos2d::Ref) and lets `previous` go: what views do with the
// script-side delegates they are handed.
template <class Delegate>
void retainDelegate(Delegate*& slot, Delegate* next) {
    if (auto* ref = dynamic_cast<Ref*>(next))
        ref->retain();
    if (auto* ref = dynamic_cast<Ref*>(slot))
        ref->release();
    slot = next;
}

// Holds a reference on a delegate that is a cocos2d::Ref for a scope: a delegate told of
// something may be replaced from inside that call and must outlive it.
class KeepAlive : public Retained<Ref> {
public:
    template <class Delegate>
    explicit KeepAlive(Delegate* delegate) : Retained<Ref>(dynamic_cast<Ref*>(delegate)) {}
};

} // namespace extension
} // namespace cocos2d
