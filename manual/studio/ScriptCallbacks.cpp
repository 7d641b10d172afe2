/*
 * Runs a handler id with an engine object, but only when the state captured at registration is
 * still the state of the installed Lua engine.
 */
#include "manual/studio/ScriptCallbacks.h"

#include "lua-host/LuaEngine.h"
#include "lua-host/LuaObjectConversions.h"

int run_handler_with_object(lua_State* state, int handler, cocos2d::Ref* object, const char* defaultType) {
    // The dynamic_cast yields null when the installed engine is not a LuaEngine, and the call then
    // does nothing.
    auto* engine = dynamic_cast<cocos2d::LuaEngine*>(cocos2d::ScriptEngineManager::getInstance()->getScriptEngine());
    cocos2d::LuaStack* stack = engine ? engine->getStack() : nullptr;
    // Compared, never used, until it is known to be live.
    if (!stack || stack->getState() != state || !object)
        return 0;
    // Pushes the object with its _ID and _luaID under the type chosen by resolve_lua_type.
    toluafix_push_object(state, static_cast<int>(object->_ID), &object->_luaID, object,
                         resolve_lua_type(object, defaultType));
    return stack->runHandler(handler, 1);
}
