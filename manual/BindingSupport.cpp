/*
 * Raises the bindings' argument and receiver errors with fixed texts, runs chained tolua++
 * argument checks, and forwards an event to an object's Lua handler. Each check in a
 * ToluaArguments chain fills the one tolua_Error it keeps. require raises tolua++'s report from
 * that error when a check fails, so the chain stops at the first failure.
 */
#include "manual/BindingSupport.h"

#include <lauxlib.h>

#include <string>

#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/ScriptHandlerMgr.h"
#include "lua-host/tolua_fix.h"

int raise_wrong_argument_count(lua_State* L, const char* luaName, int given, int expected) {
    return luaL_error(L, "%s has wrong number of arguments: %d, was expecting %d\n", luaName, given, expected);
}

int raise_wrong_argument_count_as(lua_State* L, const char* format, int given, int expected) {
    return luaL_error(L, format, given, expected);
}

int raise_invalid_receiver(lua_State* L, const char* functionName) {
    return luaL_error(L, "invalid 'cobj' in function '%s'", functionName);
}

// Every check passes its result here, so a failed check never returns to the rest of the chain.
ToluaArguments& ToluaArguments::require(bool passed) {
    if (!passed) {
        // The Lua error unwinds through here (Lua is built as C++), so the text's storage is
        // released on the way out.
        const std::string message = std::string("#ferror in function '") + _functionName + "'.";
        tolua_error(_L, message.c_str(), &_error);
    }
    return *this;
}

ToluaArguments& ToluaArguments::userTable(int index, const char* type) {
    return require(tolua_isusertable(_L, index, type, 0, &_error));
}

ToluaArguments& ToluaArguments::userType(int index, const char* type) {
    return require(tolua_isusertype(_L, index, type, 0, &_error));
}

ToluaArguments& ToluaArguments::string(int index) {
    return require(tolua_isstring(_L, index, 0, &_error));
}

ToluaArguments& ToluaArguments::number(int index) {
    return require(tolua_isnumber(_L, index, 0, &_error));
}

ToluaArguments& ToluaArguments::boolean(int index) {
    return require(tolua_isboolean(_L, index, 0, &_error));
}

ToluaArguments& ToluaArguments::table(int index) {
    return require(tolua_istable(_L, index, 0, &_error));
}

ToluaArguments& ToluaArguments::function(int index) {
    return require(toluafix_check_function(_L, index, "LUA_FUNCTION", 0, &_error));
}

// `index` is the first position after the expected arguments: end(3) fails when a third argument
// was passed.
void ToluaArguments::end(int index) {
    require(tolua_isnoobj(_L, index, &_error));
}

// Does nothing when the object has no handler of this kind (id 0) or when no script engine is
// installed.
void send_handler_event(void* object, cocos2d::ScriptHandlerKind kind) {
    const int handler = cocos2d::ScriptHandlerMgr::getInstance()->findObjectHandler(object, kind);
    if (!handler)
        return;
    cocos2d::ScriptEngineProtocol* engine = cocos2d::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine)
        return;
    cocos2d::CommonScriptData data(handler, "");
    cocos2d::ScriptEvent event(cocos2d::ScriptEventKind::CommonEvent, &data);
    engine->sendScriptEvent(&event);
}
