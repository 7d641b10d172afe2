/*
 * Finds the live Lua stack for callbacks that run after a script call and runs a handler with an
 * engine object pushed. Each lookup goes through the script engine manager, so nothing here keeps
 * a stack or a state.
 */
#include "manual/ScriptCallbacks.h"

#include "lua-host/LuaEngine.h"
#include "lua-host/conversions/LuaObjectConversions.h"

cocos2d::LuaStack* installed_lua_stack() {
    auto* engine = dynamic_cast<cocos2d::LuaEngine*>(cocos2d::ScriptEngineManager::getInstance()->getScriptEngine());
    cocos2d::LuaStack* stack = engine ? engine->getStack() : nullptr;
    // A stack whose state is null counts as gone.
    return stack && stack->getState() ? stack : nullptr;
}

cocos2d::LuaStack* installed_lua_stack_of(lua_State* state) {
    cocos2d::LuaStack* installed = installed_lua_stack();
    return installed && installed->getState() == state ? installed : nullptr;
}

lua_State* owner_state(lua_State* L) {
    cocos2d::LuaStack* owner = cocos2d::LuaStack::fromState(L);
    // A state with no owning stack is taken as its own owner.
    return owner ? owner->getState() : L;
}

int run_handler_with_object(lua_State* state, int handler, cocos2d::Ref* object, const char* defaultType) {
    cocos2d::LuaStack* stack = installed_lua_stack_of(state);
    if (!stack || !object)
        return 0;
    toluafix_push_object(state, static_cast<int>(object->_ID), &object->_luaID, object,
                         resolve_lua_type(object, defaultType));
    return stack->runHandler(handler, 1);
}
