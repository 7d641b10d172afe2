/*
 * Exposes the handler manager's singleton to Lua as the class "ScriptHandlerMgr", with getInstance
 * and three methods that attach, detach or clear the script functions tied to an engine object.
 * open_script_handler_mgr_module registers the usertypes, builds the class table in the global
 * module and records the C++ type under the class name. Each method first checks every argument's
 * type, raising a tolua error with the details collected in `err` when one fails. It then raises
 * its own error on a null receiver before calling the manager. The handler kind travels as a Lua
 * number cast to ScriptHandlerKind.
 */
#include "lua-host/ScriptHandlerMgrBinding.h"

#include <typeinfo>

#include <tolua++.h>

#include "lua-host/LuaObjectConversions.h"
#include "lua-host/ScheduleHandlerDelegate.h"
#include "lua-host/ScriptHandlerMgr.h"
#include "lua-host/tolua_fix.h"

using cocos2d::Ref;
using cocos2d::ScriptHandlerKind;
using cocos2d::ScriptHandlerMgr;

namespace {

// One name serves for checking receivers, pushing the singleton and registering the class, so the
// three always agree.
const char kClass[] = "ScriptHandlerMgr";

// Checks the receiver at 1 and the object at 2; on success answers both.
bool readReceiverAndObject(lua_State* L, tolua_Error* err, ScriptHandlerMgr** self, Ref** object) {
    if (!tolua_isusertype(L, 1, kClass, 0, err) || !tolua_isusertype(L, 2, "cc.Ref", 0, err)) {
        return false;
    }
    *self = static_cast<ScriptHandlerMgr*>(tolua_tousertype(L, 1, nullptr));
    *object = static_cast<Ref*>(tolua_tousertype(L, 2, nullptr));
    return true;
}

// lua_error does not return, so a caller that raises here never goes on to call the manager
// through a null receiver.
void raiseInvalidReceiver(lua_State* L, const char* function) {
    lua_pushfstring(L, "invalid 'scriptHanlderMgr' in function '%s'\n", function);
    lua_error(L);
}

int getInstance(lua_State* L) {
    tolua_Error err;
    // Called as ScriptHandlerMgr:getInstance(): the class table at 1 and nothing after it.
    if (!tolua_isusertable(L, 1, kClass, 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, "#ferror in function 'getInstance'.", &err);
        return 0;
    }
    // Pushed under the same class name the methods check for, so the result serves as their
    // receiver.
    tolua_pushusertype(L, ScriptHandlerMgr::getInstance(), kClass);
    return 1;
}

int registerScriptHandler(lua_State* L) {
    tolua_Error err;
    ScriptHandlerMgr* self = nullptr;
    Ref* object = nullptr;
    // Expects receiver, object, a Lua function at 3 and a numeric kind at 4, and nothing at 5; the
    // || chain stops at the first failing check.
    if (!readReceiverAndObject(L, &err, &self, &object) || !toluafix_check_function(L, 3, "LUA_FUNCTION", 0, &err) ||
        !tolua_isnumber(L, 4, 0, &err) || !tolua_isnoobj(L, 5, &err)) {
        tolua_error(L, "#ferror in function 'registerScriptHandler'.", &err);
        return 0;
    }
    if (!self) {
        raiseInvalidReceiver(L, "tolua_Cocos2d_ScriptHandlerMgr_registerScriptHandler00");
    }
    // A nil object would never release the handler id, so none is taken for it.
    if (object) {
        // The manager is given this handler id, not the function itself.
        const int handler = toluafix_register_function(L, 3);
        const int kind = static_cast<int>(tolua_tonumber(L, 4, 0));
        self->registerScriptHandler(object, handler, static_cast<ScriptHandlerKind>(kind));
    }
    return 1;
}

int unregisterScriptHandler(lua_State* L) {
    tolua_Error err;
    ScriptHandlerMgr* self = nullptr;
    Ref* object = nullptr;
    if (!readReceiverAndObject(L, &err, &self, &object) || !tolua_isnumber(L, 3, 0, &err) ||
        !tolua_isnoobj(L, 4, &err)) {
        tolua_error(L, "#ferror in function 'unregisterScriptHandler'.", &err);
        return 0;
    }
    if (!self) {
        raiseInvalidReceiver(L, "tolua_Cocos2d_ScriptHandlerMgr_unregisterScriptHandler00");
    }
    // The default 0 would only apply to a missing argument, which the checks above already refuse.
    const int kind = static_cast<int>(tolua_tonumber(L, 3, 0));
    self->unregisterScriptHandler(object, static_cast<ScriptHandlerKind>(kind));
    return 1;
}

int removeObjectAllHandlers(lua_State* L) {
    tolua_Error err;
    ScriptHandlerMgr* self = nullptr;
    Ref* object = nullptr;
    if (!readReceiverAndObject(L, &err, &self, &object) || !tolua_isnoobj(L, 3, &err)) {
        tolua_error(L, "#ferror in function 'removeObjectAllHandlers'.", &err);
        return 0;
    }
    if (!self) {
        raiseInvalidReceiver(L, "tolua_Cocos2d_ScriptHandlerMgr_removeObjectAllHandlers00");
    }
    // Unlike registration, a null object is passed on to the manager as it is.
    self->removeObjectAllHandlers(object);
    return 1;
}

} // namespace

int open_script_handler_mgr_module(lua_State* L) {
    // The usertypes are declared before tolua_cclass names the class, and each beginmodule is
    // closed by its own endmodule.
    tolua_open(L);
    tolua_usertype(L, "ScheduleHandlerDelegate");
    tolua_usertype(L, kClass);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    // Registered with no base class and no collector function.
    tolua_cclass(L, kClass, kClass, "", nullptr);
    tolua_beginmodule(L, kClass);
    tolua_function(L, "getInstance", getInstance);
    tolua_function(L, "registerScriptHandler", registerScriptHandler);
    tolua_function(L, "unregisterScriptHandler", unregisterScriptHandler);
    tolua_function(L, "removeObjectAllHandlers", removeObjectAllHandlers);
    tolua_endmodule(L);
    tolua_endmodule(L);
    record_lua_class(typeid(ScriptHandlerMgr), kClass, kClass);
    return 1;
}
