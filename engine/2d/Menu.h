#pragma once

#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"

namespace cocos2d {

// A layer holding menu items; it activates the item a touch ends on.
class Menu : public Layer {
public:
    CREATE_FUNC(Menu);

    // Activates the enabled child item whose bounding box holds the point (parent space of
    // the items); answers the item, or null.
    MenuItem* activateItemAt(const Vec2& point);

protected:
    Menu() = default;
};

} // namespace cocos2d
