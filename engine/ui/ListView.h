#pragma once

#include "engine/ui/UIScrollView.h"

#include <functional>

namespace cocos2d {
namespace ui {

// A vertical scroll view of items stacked from the top. A tap on an item selects it: the
// list's listener hears ON_SELECTED_ITEM_START when the touch begins on the item and
// ON_SELECTED_ITEM_END when it is released without dragging; a drag scrolls, and the scroll
// view's listener hears that.
class ListView : public ScrollView {
public:
    enum class EventType {
        ON_SELECTED_ITEM_START,
        ON_SELECTED_ITEM_END,
    };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();

    using ScrollView::addEventListener;
    void addEventListener(const ccListViewCallback& callback) { _listViewEventCallback = callback; }
    // Items are kept as children of the inner container.
    void pushBackCustomItem(Widget* item);
    Widget* getItem(ssize_t index) const;
    ssize_t getIndex(Widget* item) const;
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }
    std::string getDescription() const override { return "ListView"; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    ListView() = default;

private:
    void placeItems();
    ssize_t itemAt(const Vec2& worldPoint) const;

    Vector<Widget*> _items;
    ssize_t _curSelectedIndex = -1;
    ssize_t _touchedIndex = -1;
    ccListViewCallback _listViewEventCallback;
};

} // namespace ui
} // namespace cocos2d
