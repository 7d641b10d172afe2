#pragma once

#include "engine/2d/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// The base of the UI widgets: a node that can take touches (one-by-one listener with scene-graph
// priority, swallowing by default), is hit where its content rectangle is, and can be enabled,
// bright and highlighted (pressed). What a widget shows is drawn by its renderer nodes, which
// are not children: getChildren() holds only what the user added. Widgets pass their colour and
// opacity down to their children and renderers.
class Widget : public Node {
public:
    enum class TouchEventType {
        BEGAN,
        MOVED,
        ENDED,
        CANCELED,
    };
    enum class TextureResType {
        LOCAL = 0,
        // Sprite frames are not supported here: loading one fails with a log line.
        PLIST = 1,
    };
    enum class BrightStyle {
        NONE = -1,
        NORMAL,
        HIGHLIGHT,
    };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;

    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    // Pressed look while a touch that began on the widget is on it.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    // Called once for each touch that began on the widget and ended on it.
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }

    // A focus-enabled widget takes the focus when a touch begins on it or when asked; the focus
    // moving is dispatched as an EventFocus (from the widget that had it, to this one).
    void setFocusEnabled(bool enabled) { _focusEnabled = enabled; }
    bool isFocusEnabled() const { return _focusEnabled; }
    void requestFocus();
    bool isFocused() const { return _focusedWidget == this; }
    static Widget* getCurrentFocusedWidget() { return _focusedWidget; }

    // The world point lies inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // This widget and every ancestor are visible / every widget ancestor is enabled.
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;

    // While ignoring (the default for image and text widgets), the content size is what the
    // widget shows naturally (its picture or text) and a size set is only remembered.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& contentSize) override;
    // The size set by the user, whether or not it is used.
    const Size& getCustomSize() const { return _customSize; }
    // The natural size of what the widget shows.
    virtual Size getVirtualRendererSize() const { return _contentSize; }

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;
    virtual std::string getDescription() const { return "Widget"; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Widget() = default;
    ~Widget() override;

    // Renderer nodes are drawn with this widget (before its children of z-order 0 and up), in
    // the order added, and carry its colour and opacity. Retained.
    void addProtectedChild(Node* renderer);
    void removeProtectedChild(Node* renderer);

    // The content size changed: place the renderers again.
    virtual void onSizeChanged() {}
    // The natural size changed (new picture or text): follow it when ignoring the custom size.
    void updateContentSizeWithVirtualRenderer();

    // A touch that began on the widget was released on it: the touch callback hears ENDED, then
    // the click callback is called. Kinds of widget add what a click does to them.
    virtual void releaseUpEvent();

    // Calls a copy of `callback` (when set) while this widget is kept alive: a callback may
    // remove the widget or replace its callbacks.
    template <class Callback, class... Arguments>
    void fireCallback(const Callback& callback, Arguments... arguments) {
        if (!callback)
            return;
        retain();
        const Callback copy = callback;
        copy(arguments...);
        release();
    }

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

private:
    void applyBrightStyle();
    void fireTouchEvent(TouchEventType type);

    static Widget* _focusedWidget;

    std::vector<Node*> _protectedChildren;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    BrightStyle _brightStyle = BrightStyle::NONE;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _ignoreSize = false;
    bool _focusEnabled = false;
    Size _customSize;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventCallback;
};

} // namespace ui
} // namespace cocos2d
