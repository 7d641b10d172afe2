/*
 * Depth-first searches of a widget tree by name or by tag, both built on one shared walk, plus a
 * one-level relayout of a node's children that carry a LayoutComponent.
 */
#include "engine/ui/Helper.h"

#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Widget.h"

#include <functional>

namespace cocos2d {
namespace ui {

namespace {

// The root is tested before its children, so a matching root wins over a matching descendant. A
// child that is not a Widget becomes null through dynamic_cast and returns at once, so its whole
// subtree is skipped.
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

void Helper::doLayout(Node* root) {
    if (!root)
        return;
    // Only direct children are refreshed. A child without the component, or with a component of
    // another type under that name, is passed over.
    for (Node* child : root->getChildren())
        if (auto* layout = dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::NAME)))
            layout->refreshLayout();
}

} // namespace ui
} // namespace cocos2d
