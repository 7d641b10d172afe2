#include "engine/ui/Helper.h"

#include "engine/ui/Widget.h"

#include <functional>

namespace cocos2d {
namespace ui {

namespace {

Widget* seek(Widget* root, const std::function<bool(Widget*)>& matches) {
    if (!root)
        return nullptr;
    if (matches(root))
        return root;
    for (Node* child : root->getChildren())
        if (Widget* found = seek(dynamic_cast<Widget*>(child), matches))
            return found;
    return nullptr;
}

} // namespace

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seek(root, [&name](Widget* widget) { return widget->getName() == name; });
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* widget) { return widget->getTag() == tag; });
}

} // namespace ui
} // namespace cocos2d
