#include "engine/2d/Menu.h"

namespace cocos2d {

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

} // namespace cocos2d
