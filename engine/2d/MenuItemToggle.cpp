#include "engine/2d/MenuItemToggle.h"

#include "engine/base/Autoreleased.h"

namespace cocos2d {

MenuItemToggle* MenuItemToggle::create() {
    return autoreleased(new (std::nothrow) MenuItemToggle(), [](MenuItemToggle* item) { return item->init(); });
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (item)
        _subItems.pushBack(item);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= static_cast<unsigned int>(_subItems.size()))
        return;
    MenuItem* item = _subItems.at(index);
    if (MenuItem* shown = getSelectedItem(); shown && shown != item && shown->getParent() == this)
        removeChild(shown, false);
    _selectedIndex = index;
    if (item->getParent() != this)
        addChild(item);
    item->setAnchorPoint(Vec2::ZERO);
    item->setPosition(Vec2::ZERO);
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

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* shown = getSelectedItem())
        shown->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* shown = getSelectedItem())
        shown->unselected();
}

} // namespace cocos2d
