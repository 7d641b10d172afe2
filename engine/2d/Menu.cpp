#include "engine/2d/Menu.h"

#include <algorithm>

namespace cocos2d {

namespace {

const float kPadding = 5;

} // namespace

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    Menu* menu = create();
    for (MenuItem* item : items)
        if (menu)
            menu->addChild(item);
    return menu;
}

MenuItem* Menu::activateItemAt(const Vec2& point) {
    for (Node* child : _children) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(point)) {
            item->activate();
            return item;
        }
    }
    return nullptr;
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
        const int length = std::max(lengths[line].asInt(), 0);
        const float offset = (lineCount - 1) / 2 - static_cast<float>(line);
        for (int i = 0; i < length && next < static_cast<size_t>(_children.size()); ++i, ++next) {
            const float position = (static_cast<float>(i) - static_cast<float>(length - 1) / 2) * along;
            Node* child = _children.at(static_cast<ssize_t>(next));
            if (rows)
                child->setPosition(position, offset * across);
            else
                child->setPosition(-offset * across, -position);
        }
    }
}

} // namespace cocos2d
