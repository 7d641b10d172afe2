/*
 * Keeps items in order in _items and as children of the scroll view's inner container, and
 * restacks them from the top on each addition. Touch handling wraps the scroll view's. On touch
 * began it records which item was hit and reports a selection start. On touch ended it reports a
 * selection end only for a touch that began on an item and did not drag.
 */
#include "engine/ui/ListView.h"

#include "engine/base/events/Touch.h"

#include <new>

namespace cocos2d {
namespace ui {

ListView* ListView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ListView(), [](ListView* list) { return list->init(); });
}

void ListView::pushBackCustomItem(Widget* item) {
    // Null items and items already listed are ignored.
    if (!item || _items.contains(item))
        return;
    _items.pushBack(item);
    getInnerContainer()->addChild(item);
    placeItems();
}

Widget* ListView::getItem(ssize_t index) const {
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

ssize_t ListView::getIndex(Widget* item) const {
    return _items.getIndex(item);
}

void ListView::placeItems() {
    // The inner container is sized to the sum of the item heights. For example, items of 30 and 50
    // give 80. top is then read back from the container.
    float height = 0.0f;
    for (Widget* item : _items)
        height += item->getContentSize().height;
    setInnerContainerSize(Size(_contentSize.width, height));
    float top = getInnerContainerSize().height;
    for (Widget* item : _items) {
        const Size& size = item->getContentSize();
        // Continuing the example, the first item has top 80 - 30 = 50. With anchor (0.5, 0.5) and
        // width 100 it sits at (50, 65); the second item ends at top 0.
        top -= size.height;
        const Vec2& anchor = item->getAnchorPoint();
        item->setPosition(Vec2(size.width * anchor.x, top + size.height * anchor.y));
    }
}

// The first hit in list order wins; -1 when no item is hit.
ssize_t ListView::itemAt(const Vec2& worldPoint) const {
    for (ssize_t index = 0; index < _items.size(); ++index)
        if (_items.at(index)->hitTest(worldPoint))
            return index;
    return -1;
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event))
        return false;
    // Items are tested only once the scroll view has accepted the touch.
    _touchedIndex = itemAt(touch->getLocation());
    if (_touchedIndex >= 0) {
        // The selection is set on touch began and stays even if the touch then drags.
        _curSelectedIndex = _touchedIndex;
        fireCallback(_listViewEventCallback, static_cast<Ref*>(this), EventType::ON_SELECTED_ITEM_START);
    }
    return true;
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    // The list retains itself so it stays alive while the scroll view's handler and the listener
    // run, even if one of them removes it.
    retain();
    // tapped is taken, and the touched index cleared, before the scroll view's handler runs; the
    // selection-end event fires after that handler.
    const bool tapped = _touchedIndex >= 0 && !isDragging();
    _touchedIndex = -1;
    ScrollView::onTouchEnded(touch, event);
    if (tapped)
        fireCallback(_listViewEventCallback, static_cast<Ref*>(this), EventType::ON_SELECTED_ITEM_END);
    release();
}

} // namespace ui
} // namespace cocos2d
