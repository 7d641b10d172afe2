#pragma once

#include <string>

namespace cocos2d {
class Node;

namespace ui {

class Widget;

// Searches of a widget tree. Only widgets are searched (a plain node and what it holds are
// skipped); the root itself counts; depth first, children in their order.
class Helper {
public:
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
    // Re-places the root's children that lay themselves out against their parent
    // (LayoutComponent), after the root was resized. Their own children keep their places: the
    // parents they are laid out against did not change.
    static void doLayout(Node* root);
};

} // namespace ui
} // namespace cocos2d
