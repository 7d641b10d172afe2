/*
 * Runs a touch menu. init registers a one-touch listener tied to this node, and its began, moved,
 * ended and cancelled callbacks drive a single tracking state. A touch begins only when none is
 * tracked and it lands on an item. select keeps one retained item shown pressed as the touch
 * moves, and ending the touch clears that state before activating the last pressed item. The align
 * functions lay the children out in centred lines, each cell sized by the largest child.
 */
#include "engine/2d/Menu.h"

#include <algorithm>

#include "engine/base/Macros.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerTouch.h"
#include "engine/base/events/Touch.h"

namespace cocos2d {

namespace {

// Space added to each cell, both along and across the lines.
const float kPadding = 5;

} // namespace

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    Menu* menu = create();
    // If create fails it returns null and no item is added.
    for (MenuItem* item : items)
        if (menu)
            menu->addChild(item);
    return menu;
}

Menu::~Menu() {
    CC_SAFE_RELEASE(_selectedItem);
}

bool Menu::init() {
    if (!Layer::init())
        return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The dispatcher drops the listener with the node, so the callbacks never outlive the menu.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch*, Event*) { stopTracking(); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool Menu::isShownOnStage() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    // Checks the last child first, so a later child wins where items overlap. The hit area is the
    // item's own content rectangle, tested in the item's local space.
    for (ssize_t i = _children.size() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<MenuItem*>(_children.at(i));
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(item->convertToNodeSpace(location)))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == _selectedItem)
        return;
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem->release();
    }
    _selectedItem = item;
    if (item) {
        item->retain();
        item->selected();
    }
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // Refuses a second touch while one is tracked, so only one touch drives the menu at a time.
    if (_tracking || !_enabled || !isShownOnStage())
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    select(item);
    _tracking = true;
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    // Moving off every item passes null, so nothing shows pressed; moving back onto an item
    // presses it again.
    if (_tracking)
        select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch*, Event*) {
    // The item's handler may remove the menu and drop its last reference.
    retain();
    MenuItem* item = _selectedItem;
    if (item)
        item->retain();
    // Clears the pressed state first, so the handler sees the item unpressed and a new touch may
    // begin from inside it.
    stopTracking();
    // An item that was moved out of this menu while pressed is not activated.
    if (item && item->getParent() == this)
        item->activate();
    CC_SAFE_RELEASE(item);
    release();
}

void Menu::stopTracking() {
    select(nullptr);
    _tracking = false;
}

void Menu::onExit() {
    stopTracking();
    Layer::onExit();
}

void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
    alignInLines(rows, true);
}

void Menu::alignItemsInRowsWithArray(const ValueVector& columns) {
    alignInLines(columns, false);
}

void Menu::alignInLines(const ValueVector& lengths, bool rows) {
    // Every cell is as large as the largest item, so the lines line up.
    Size cell;
    for (Node* child : _children) {
        cell.width = std::max(cell.width, child->getContentSize().width);
        cell.height = std::max(cell.height, child->getContentSize().height);
    }
    const float along = (rows ? cell.width : cell.height) + kPadding;
    const float across = (rows ? cell.height : cell.width) + kPadding;
    const float lineCount = static_cast<float>(lengths.size());
    size_t next = 0;
    for (size_t line = 0; line < lengths.size(); ++line) {
        // Negative lengths count as empty lines. Children beyond the sum of the lengths keep their
        // positions, and lengths beyond the last child stop early.
        const int length = std::max(lengths[line].asInt(), 0);
        const float offset = (lineCount - 1) / 2 - static_cast<float>(line);
        for (int i = 0; i < length && next < static_cast<size_t>(_children.size()); ++i, ++next) {
            const float position = (static_cast<float>(i) - static_cast<float>(length - 1) / 2) * along;
            Node* child = _children.at(static_cast<ssize_t>(next));
            // For columns the line offset becomes x, so the first line is leftmost, and items run
            // downward from the top.
            if (rows)
                child->setPosition(position, offset * across);
            else
                child->setPosition(-offset * across, -position);
        }
    }
}

} // namespace cocos2d
