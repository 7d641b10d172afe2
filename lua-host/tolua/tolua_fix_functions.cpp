/*
 * Keeps script functions for native code in the registry's function table, keyed by integer
 * handler ids. Registering stores a function under a fresh id, pushing looks the id up, and
 * releasing sets its entry to nil. Every call needs the table that toluafix_open creates; without
 * it, registering answers 0, pushing pushes nil and releasing does nothing.
 */
#include <cstdlib>

#include "lua-host/tolua/tolua_fix.h"

namespace {

// Process-wide: ids are never reused, whichever state they were handed out for.
int lastHandlerId = 0;

bool push_function_table(lua_State* L) {
    lua_pushstring(L, TOLUAFIX_REFID_FUNCTION_MAPPING);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

} // namespace

int toluafix_register_function(lua_State* L, int index) {
    // A relative index is made absolute before pushing the table moves the top, and pseudo-indices
    // such as the registry are left alone; with 3 values on the stack, -1 becomes 3.
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = lua_gettop(L) + index + 1;
    if (!lua_isfunction(L, index) || !push_function_table(L))
        return 0;
    const int handler = ++lastHandlerId;
    lua_pushinteger(L, handler);
    lua_pushvalue(L, index);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return handler;
}

void toluafix_push_function(lua_State* L, int handler) {
    if (!push_function_table(L)) {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, -1, handler);
    lua_remove(L, -2);
}

void toluafix_release_function(lua_State* L, int handler) {
    if (!push_function_table(L))
        return;
    lua_pushnil(L);
    lua_rawseti(L, -2, handler);
    lua_pop(L, 1);
}

bool toluafix_check_function(lua_State* L, int index, const char* type, int def, tolua_Error* err) {
    // An index past the stack height, counted from either end, fails the check.
    if (lua_gettop(L) >= std::abs(index) && lua_isfunction(L, index))
        return true;
    err->index = index;
    err->array = 0;
    err->type = "[not function]";
    return false;
}

bool toluafix_check_table(lua_State* L, int index, const char* type, int def, tolua_Error* err) {
    return tolua_istable(L, index, def, err) != 0;
}
