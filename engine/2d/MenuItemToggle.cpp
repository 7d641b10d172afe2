/*
 * Makes a menu item that cycles through sub-items and attaches the selected one as its shown
 * child. addSubItem refuses sub-items that would form a cycle. setSelectedIndex changes which
 * sub-item is attached and takes that sub-item's size. activate advances the index before running
 * the base activation, and the pressed state is passed on to the shown sub-item.
 */
#include "engine/2d/MenuItemToggle.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"

#include <unordered_set>
#include <vector>

namespace cocos2d {

MenuItemToggle* MenuItemToggle::create() {
    return autoreleased(new (std::nothrow) MenuItemToggle(), [](MenuItemToggle* item) { return item->init(); });
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item)
        return;
    // Refuses this toggle, any of its ancestors, or a toggle that reaches this one through its
    // sub-items. The return refuses the item even where the assertion does not stop execution.
    if (isSelfOrAbove(item) || isHeldBy(item)) {
        CCASSERT(false,
                 "MenuItemToggle::addSubItem: a toggle cannot hold itself, a node above it or a toggle holding it");
        return;
    }
    _subItems.pushBack(item);
}

bool MenuItemToggle::isSelfOrAbove(const Node* item) const {
    for (const Node* node = this; node; node = node->getParent())
        if (node == item)
            return true;
    return false;
}

bool MenuItemToggle::isHeldBy(const MenuItem* item) const {
    // Each toggle is visited once, however the sub-items are shared.
    std::vector<const MenuItem*> pending{item};
    std::unordered_set<const MenuItem*> seen{item};
    while (!pending.empty()) {
        const auto* toggle = dynamic_cast<const MenuItemToggle*>(pending.back());
        pending.pop_back();
        if (!toggle)
            continue;
        for (const MenuItem* sub : toggle->_subItems) {
            if (sub == this)
                return true;
            if (seen.insert(sub).second)
                pending.push_back(sub);
        }
    }
    return false;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= static_cast<unsigned int>(_subItems.size()))
        return;
    MenuItem* item = _subItems.at(index);
    // Ancestry can change after addSubItem, so it is checked again before attaching.
    if (isSelfOrAbove(item)) {
        log("MenuItemToggle::setSelectedIndex: the sub-item %u is now above the toggle; nothing changes", index);
        return;
    }
    // The previous sub-item is detached with cleanup off, so it can be shown again later.
    if (MenuItem* shown = shownChild(); shown && shown != item)
        removeChild(shown, false);
    _selectedIndex = index;
    if (item->getParent() != this)
        addChild(item);
    item->setAnchorPoint(Vec2::ZERO);
    item->setPosition(Vec2::ZERO);
    // Placed at the origin with a zero anchor, the shown sub-item covers exactly the toggle's new
    // size.
    setContentSize(item->getContentSize());
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return _selectedIndex < static_cast<unsigned int>(_subItems.size()) ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::activate() {
    if (isEnabled() && !_subItems.empty())
        setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size()));
    MenuItem::activate();
}

MenuItem* MenuItemToggle::shownChild() const {
    MenuItem* shown = getSelectedItem();
    // A selected sub-item that has been moved under another parent counts as not shown.
    return shown && shown->getParent() == this ? shown : nullptr;
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* shown = shownChild())
        shown->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* shown = shownChild())
        shown->unselected();
}

} // namespace cocos2d
