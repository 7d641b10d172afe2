#pragma once

#include <string>

namespace cocos2d {
namespace ui {

class Widget;

// Searches of a widget tree. Only widgets are searched (a plain node and what it holds are
// skipped); the root itself counts; depth first, children in their order.
class Helper {
public:
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
};

} // namespace ui
} // namespace cocos2d
