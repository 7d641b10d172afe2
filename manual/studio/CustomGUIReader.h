#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"

namespace cocostudio {

// A widget class written in Lua: the GUI reader makes its widgets with the script's create
// function and applies their options with its set-properties function. The reader registers
// itself under the class name in the object factory and in both of the GUI reader's maps.
class CustomGUIReader : public cocos2d::Ref {
public:
    // Not autoreleased: the creation reference is the script's to release. Handler ids of 0
    // stand for no function.
    static CustomGUIReader* create(const std::string& className, int createFunc, int setPropsFunc);

    // Releases both handler ids and removes the reader's factory and map entries when they are
    // still its own (a later reader for the class keeps the ones it replaced them with).
    ~CustomGUIReader() override;

    void init(const std::string& className, int createFunc, int setPropsFunc);
    // The create function's result when it is an engine object; null otherwise (no function, an
    // error, nil, or a value of another kind).
    cocos2d::Ref* createInstance();
    // Calls the set-properties function with (class type, widget, options as compact JSON text).
    void setCustomProps(const std::string& classType, cocos2d::Ref* widget, const rapidjson::Value& customOptions);

private:
    CustomGUIReader() = default;

    std::string _className;
    int _createFunc = 0;
    int _setPropsFunc = 0;
};

} // namespace cocostudio
