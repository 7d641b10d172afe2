#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

namespace cocos2d {
namespace ui {
class Widget;
}
} // namespace cocos2d

namespace cocostudio {

// A field of a widget description that has the wrong type or value.
struct FieldFault {
    std::string key;
    std::string message;
};

// What is worth a log line but does not spoil the layout.
struct FieldReports {
    std::function<void(const std::string& key)> unknownField;
    std::function<void(const std::string& key, const std::string& file)> missingPicture;
};

// The layout reader's knowledge of one widget description: how to make a widget of its class
// and how to apply each field of the layout format to it (one table row per field).
class WidgetFields {
public:
    // A new (autoreleased) widget of the named class, or null for a class the format lacks.
    static cocos2d::ui::Widget* createWidget(const std::string& className);
    // The class names the format knows, for messages.
    static std::string knownClasses();

    // Applies every field of the description except "class" and "children", in table order.
    // A field of the wrong type is a fault (false, nothing more applied); fields unknown for the
    // class and pictures that do not load are reported and skipped.
    static bool apply(cocos2d::ui::Widget* widget, const std::string& className, const rapidjson::Value& description,
                      const FieldReports& reports, FieldFault* fault);
};

} // namespace cocostudio
