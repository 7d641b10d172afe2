/*
 * Makes a widget class written in Lua available to the GUI reader. init registers a factory
 * constructor under the class name, together with the reader and its setCustomProps callback. When
 * a widget of that class is built, createInstance runs the script's create function, and
 * setCustomProps passes the widget's options to the script as JSON text. Both calls go through the
 * installed Lua stack and do nothing without one. The destructor undoes the registrations only
 * when they are still this reader's own, and it releases both handler ids.
 */
#include "manual/studio/CustomGUIReader.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/studio/GUIReader.h"
#include "engine/studio/ObjectFactory.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "manual/ScriptCallbacks.h"

namespace cocostudio {

CustomGUIReader* CustomGUIReader::create(const std::string& className, int createFunc, int setPropsFunc) {
    auto* reader = new CustomGUIReader();
    // Registration happens before create returns, so the class can be built as soon as the script
    // holds the reader.
    reader->init(className, createFunc, setPropsFunc);
    return reader;
}

void CustomGUIReader::init(const std::string& className, int createFunc, int setPropsFunc) {
    _className = className;
    _createFunc = createFunc;
    _setPropsFunc = setPropsFunc;
    cocos2d::ObjectFactory::getInstance()->registerType(
        cocos2d::ObjectFactory::TInfo(className, [this]() { return createInstance(); }));
    GUIReader* guiReader = GUIReader::getInstance();
    // Assignment overwrites an earlier reader's entries for the same class name.
    guiReader->getParseObjectMap()[className] = this;
    guiReader->getParseCallBackMap()[className] = static_cast<SEL_ParseEvent>(&CustomGUIReader::setCustomProps);
}

CustomGUIReader::~CustomGUIReader() {
    GUIReader* guiReader = GUIReader::getInstance();
    auto& objects = guiReader->getParseObjectMap();
    const auto entry = objects.find(_className);
    // Only when the map still points at this reader are the factory entry and both map entries
    // removed; a reader that has been replaced leaves them all untouched.
    if (entry != objects.end() && entry->second == this) {
        objects.erase(entry);
        guiReader->getParseCallBackMap().erase(_className);
        cocos2d::ObjectFactory::getInstance()->unregisterType(_className);
    }
    // Without an installed script engine, the ids are neither released nor zeroed.
    if (cocos2d::ScriptEngineProtocol* engine = cocos2d::ScriptEngineManager::getInstance()->getScriptEngine()) {
        for (int* handler : {&_createFunc, &_setPropsFunc}) {
            if (*handler)
                engine->releaseHandler(*handler);
            *handler = 0;
        }
    }
}

cocos2d::Ref* CustomGUIReader::createInstance() {
    cocos2d::LuaStack* stack = installed_lua_stack();
    if (!_createFunc || !stack)
        return nullptr;
    cocos2d::Ref* made = nullptr;
    lua_State* L = stack->getState();
    // The stack top is saved and restored afterwards, so whatever the call leaves behind is
    // popped.
    const int top = lua_gettop(L);
    stack->runFunctionWithResults(_createFunc, 0, 1, [&made](lua_State* state, int) {
        // A result is accepted only when it is a userdata that passes the "cc.Ref" type check;
        // anything else leaves made null.
        if (lua_isuserdata(state, -1) && check_usertype_arg(state, -1, "cc.Ref", false))
            made = live_engine_object(tolua_tousertype(state, -1, nullptr));
    });
    lua_settop(L, top);
    return made;
}

void CustomGUIReader::setCustomProps(const std::string& classType, cocos2d::Ref* widget,
                                     const rapidjson::Value& customOptions) {
    cocos2d::LuaStack* stack = installed_lua_stack();
    if (!_setPropsFunc || !stack)
        return;
    rapidjson::StringBuffer buffer(nullptr, 256);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The Writer has no indentation, so the options come out as compact JSON.
    customOptions.Accept(writer);
    // Lengths are passed explicitly, and the three values are pushed in the order the handler
    // receives them: class type, widget, JSON text.
    stack->pushString(classType.data(), static_cast<int>(classType.size()));
    stack->pushObject(widget, "cc.Ref");
    stack->pushString(buffer.GetString(), static_cast<int>(buffer.GetSize()));
    stack->runHandler(_setPropsFunc, 3);
}

} // namespace cocostudio
