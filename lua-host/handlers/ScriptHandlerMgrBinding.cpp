/*
 * Exposes the handler registry to Lua as the tolua++ class ScriptHandlerMgr with four guarded
 * functions. Each function checks its arguments with ToluaArguments before it touches the
 * registry. The registry comes from the user data at argument 1, the object from a checked cc.Ref
 * at argument 2, and handler kinds from handler_kind_argument. The module opener declares the user
 * types, builds the class table and records the C++ type under the class name.
 */
#include "lua-host/handlers/ScriptHandlerMgrBinding.h"

#include <string>
#include <typeinfo>

#include <tolua++.h>

#include "lua-host/BindingKit.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/handlers/ScheduleHandlerDelegate.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"

using namespace cocos2d::binding;
using cocos2d::Ref;
using cocos2d::ScriptHandlerMgr;

namespace {

const char kClass[] = "ScriptHandlerMgr";

// The registry at 1 (its arguments already checked); a null one raises with the name the
// registry's functions have always reported.
ScriptHandlerMgr* registry(lua_State* L, const char* internalName) {
    auto* self = static_cast<ScriptHandlerMgr*>(tolua_tousertype(L, 1, nullptr));
    if (!self) {
        const std::string text = std::string("invalid 'scriptHanlderMgr' in function '") + internalName + "'\n";
        raise_text(L, text.c_str());
    }
    return self;
}

Ref* object_argument(lua_State* L) {
    return read_checked_ref(L, 2);
}

int getInstance(lua_State* L) {
    // Uses userTable at 1 because scripts call ScriptHandlerMgr:getInstance() on the class table
    // itself, not on an instance.
    ToluaArguments(L, "getInstance").userTable(1, kClass).end(2);
    tolua_pushusertype(L, ScriptHandlerMgr::getInstance(), kClass);
    return 1;
}

int registerScriptHandler(lua_State* L) {
    // A non-function at 3 fails this check, so this binding never stores id 0.
    ToluaArguments(L, "registerScriptHandler").userType(1, kClass).userType(2, "cc.Ref").function(3).number(4).end(5);
    ScriptHandlerMgr* self = registry(L, "tolua_Cocos2d_ScriptHandlerMgr_registerScriptHandler00");
    // The kind is read before the function is registered, so a bad kind raises before a handler id
    // is taken.
    const auto kind = handler_kind_argument(L, 4, "registerScriptHandler");
    // A nil object would never release the handler id, so none is taken for it.
    if (Ref* object = object_argument(L))
        self->registerScriptHandler(object, toluafix_register_function(L, 3), kind);
    return 1;
}

int unregisterScriptHandler(lua_State* L) {
    ToluaArguments(L, "unregisterScriptHandler").userType(1, kClass).userType(2, "cc.Ref").number(3).end(4);
    ScriptHandlerMgr* self = registry(L, "tolua_Cocos2d_ScriptHandlerMgr_unregisterScriptHandler00");
    // When the object reads as null, the registry returns without touching any entry.
    self->unregisterScriptHandler(object_argument(L), handler_kind_argument(L, 3, "unregisterScriptHandler"));
    return 1;
}

int removeObjectAllHandlers(lua_State* L) {
    ToluaArguments(L, "removeObjectAllHandlers").userType(1, kClass).userType(2, "cc.Ref").end(3);
    registry(L, "tolua_Cocos2d_ScriptHandlerMgr_removeObjectAllHandlers00")
        ->removeObjectAllHandlers(object_argument(L));
    return 1;
}

// Each row's name is the field the function gets in the class table.
const FunctionRow kFunctions[] = {
    {"getInstance", guarded<getInstance>},
    {"registerScriptHandler", guarded<registerScriptHandler>},
    {"unregisterScriptHandler", guarded<unregisterScriptHandler>},
    {"removeObjectAllHandlers", guarded<removeObjectAllHandlers>},
};

} // namespace

int open_script_handler_mgr_module(lua_State* L) {
    tolua_open(L);
    // Only declared, so scripts can hold the type; no functions are bound for it.
    tolua_usertype(L, "ScheduleHandlerDelegate");
    tolua_usertype(L, kClass);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    // The empty base and null collector mean the class has no parent and Lua's garbage collection
    // never deletes the registry.
    tolua_cclass(L, kClass, kClass, "", nullptr);
    tolua_beginmodule(L, kClass);
    add_functions(L, kClass, kFunctions);
    tolua_endmodule(L);
    tolua_endmodule(L);
    record_lua_class(typeid(ScriptHandlerMgr), kClass, kClass);
    return 1;
}
