#pragma once

// Shared pieces of the hand-written bindings: argument counts with their error texts, tolua++
// argument checks that raise tolua++'s own report, the receiver, and handing an event to an
// object's Lua handler.
//
// Every raise_* function raises a Lua error and does not return; they are declared to return
// int so that a binding can write `return raise_...(...)`.

#include <tolua++.h>

#include "lua-host/LuaObjectConversions.h"
#include "lua-host/ScriptHandlerKind.h"

// Arguments after the receiver (or the class table).
inline int binding_argument_count(lua_State* L) { return lua_gettop(L) - 1; }

// "<luaName> has wrong number of arguments: <given>, was expecting <expected>\n".
int raise_wrong_argument_count(lua_State* L, const char* luaName, int given, int expected);

// For bindings with texts of their own: `format` takes the given count, then the expected one,
// as two "%d".
int raise_wrong_argument_count_as(lua_State* L, const char* format, int given, int expected);

// "invalid 'cobj' in function '<functionName>'": the receiver is not a live object.
int raise_invalid_receiver(lua_State* L, const char* functionName);

// tolua++ argument checks, in a chain. The first that fails raises tolua++'s report
// ("error in function '<name>'." and the argument's type and the expected one):
//   ToluaArguments(L, "create").userTable(1, "cc.WebSocket").string(2).end(3);
class ToluaArguments {
public:
    ToluaArguments(lua_State* L, const char* functionName) : _L(L), _functionName(functionName) {}

    ToluaArguments& userTable(int index, const char* type);
    // A user data of `type` or a type deriving from it; nil passes, as in tolua++.
    ToluaArguments& userType(int index, const char* type);
    ToluaArguments& string(int index);
    ToluaArguments& number(int index);
    ToluaArguments& boolean(int index);
    ToluaArguments& table(int index);
    ToluaArguments& function(int index);
    // Nothing at `index`: no more arguments.
    void end(int index);

private:
    ToluaArguments& require(bool passed);

    lua_State* _L;
    const char* _functionName;
    tolua_Error _error{};
};

// The receiver at index 1 as T, when it is a user data of `type` that still reaches its
// object; null otherwise.
template <class T>
T* binding_receiver(lua_State* L, const char* type) {
    T* object = nullptr;
    return read_native_object(L, 1, type, &object, nullptr) ? object : nullptr;
}

// Calls the object's Lua handler of `kind`, when it has one, through the installed script
// engine as a common script event with an empty event name (the handler gets "").
void send_handler_event(void* object, cocos2d::ScriptHandlerKind kind);
