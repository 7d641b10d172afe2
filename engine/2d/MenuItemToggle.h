#pragma once

#include "engine/2d/MenuItem.h"
#include "engine/base/data/Vector.h"

namespace cocos2d {

// A menu item that steps through its sub-items on each activation, showing the selected one.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();

    void addSubItem(MenuItem* item);
    // Shows the sub-item at index; an index outside the sub-items changes nothing.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // Selects the next sub-item (wrapping), then activates as any item.
    void activate() override;
    // The shown sub-item is shown pressed with the toggle.
    void selected() override;
    void unselected() override;

protected:
    MenuItemToggle() = default;

private:
    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = 0;
};

} // namespace cocos2d
