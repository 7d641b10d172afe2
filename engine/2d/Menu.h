#pragma once

#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"

namespace cocos2d {

// A layer holding menu items; it activates the item a touch ends on.
class Menu : public Layer {
public:
    CREATE_FUNC(Menu);
    static Menu* createWithArray(const Vector<MenuItem*>& items);

    // Activates the enabled child item whose bounding box holds the point (parent space of
    // the items); answers the item, or null.
    MenuItem* activateItemAt(const Vec2& point);

    // Lays the items out in rows holding the given numbers of items, top to bottom, each row
    // centred on the menu.
    void alignItemsInColumnsWithArray(const ValueVector& rows);
    // Lays the items out in columns holding the given numbers of items, left to right.
    void alignItemsInRowsWithArray(const ValueVector& columns);

protected:
    Menu() = default;

private:
    // Places the items in lines of the given lengths; `rows` puts the lines one below the other.
    void alignInLines(const ValueVector& lengths, bool rows);
};

} // namespace cocos2d
