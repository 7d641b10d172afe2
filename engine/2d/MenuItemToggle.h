#pragma once

#include "engine/2d/MenuItem.h"
#include "engine/base/data/Vector.h"

namespace cocos2d {

// A menu item that steps through its sub-items on each activation, showing the selected one.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();

    // The toggle itself, a node above it or a toggle holding it (through sub-items, at any depth)
    // is refused (the engine's assertion) and changes nothing: showing it would put the toggle
    // below itself, pressing it would recurse, and the toggles would keep each other alive.
    void addSubItem(MenuItem* item);
    // Shows the sub-item at index; an index outside the sub-items, or of a sub-item that has since
    // become a node above the toggle, changes nothing (the latter logged).
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // Selects the next sub-item (wrapping), then activates as any item.
    void activate() override;
    // The shown sub-item is shown pressed with the toggle, while it is the toggle's child (toggles
    // that list each other never press each other in a loop).
    void selected() override;
    void unselected() override;

protected:
    MenuItemToggle() = default;

private:
    bool isSelfOrAbove(const Node* item) const;
    // `item` is a toggle listing this one among its sub-items, at any depth.
    bool isHeldBy(const MenuItem* item) const;
    // The shown sub-item while it is this toggle's child, or null.
    MenuItem* shownChild() const;

    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = 0;
};

} // namespace cocos2d
