#pragma once

#include "engine/base/Ref.h"
#include "engine/studio/ObjectFactory.h"

#include <rapidjson/document.h>

#include <string>
#include <unordered_map>

namespace cocos2d {
namespace ui {
class Widget;
}
} // namespace cocos2d

namespace cocostudio {

// A widget class's parse callback: (class name, the new widget, the widget's custom options).
using SEL_ParseEvent = void (cocos2d::Ref::*)(const std::string&, cocos2d::Ref*, const rapidjson::Value&);

// Builds widget trees from layout files in the small JSON widget format described in
// README-layout-format.md beside this file. A file that is missing, not JSON or not a valid
// layout gives null and a log line naming the file and the place of the fault; a picture that
// cannot be loaded is logged and leaves its widget without it. Main thread.
//
// Classes the format lacks come from the object factory (ObjectFactory): a widget object of such a
// class is made by the factory, gets the fields every class has, and is then handed with its
// "customOptions" to the parse callback registered for its class in the maps below.
class GUIReader : public cocos2d::Ref {
public:
    using ParseObjectMap = std::unordered_map<std::string, cocos2d::Ref*>;
    using ParseCallBackMap = std::unordered_map<std::string, SEL_ParseEvent>;

    static GUIReader* getInstance();
    static void destroyInstance();

    // The file is found through FileUtils. The tree is autoreleased.
    cocos2d::ui::Widget* widgetFromJsonFile(const char* fileName);
    // The same from text already read; sourceName only names it in log lines.
    cocos2d::ui::Widget* widgetFromJsonString(const std::string& json, const std::string& sourceName);

    // Registers a widget class made by `instance` whose options `object`'s `callBack` applies.
    // The maps do not own `object`: it must remove its entries before it goes.
    void registerTypeAndCallBack(const std::string& classType, cocos2d::ObjectFactory::Instance instance,
                                 cocos2d::Ref* object, SEL_ParseEvent callBack);
    // Class name -> the object whose parse callback applies its options.
    ParseObjectMap& getParseObjectMap() { return _mapObject; }
    // Class name -> that callback.
    ParseCallBackMap& getParseCallBackMap() { return _mapParseSelector; }

private:
    GUIReader() = default;

    ParseObjectMap _mapObject;
    ParseCallBackMap _mapParseSelector;
};

} // namespace cocostudio
