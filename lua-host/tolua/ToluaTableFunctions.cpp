// The functions of tolua++'s "tolua" table, made safe for scripts. tolua++ trusts its arguments:
// inherit() and setpeer(object, 1) crash inside it, getpeer() answers the caller's environment,
// and a light or foreign user data is read as an object's address. Each function now checks
// its arguments before tolua++'s own runs.

#include <cstring>

#include <lauxlib.h>

#include "lua-host/binding/ExceptionGuard.h"
#include "lua-host/tolua/tolua_fix.h"

namespace {

int raise_argument(lua_State* L, int position, const char* function, const char* expected) {
    return luaL_error(L, "Invalid argument #%d to %s: %s expected.", position, function, expected);
}

// The registered type of a tolua++ object (a full user data holding an address, with the
// metatable of a registered type) at `index`; null for any other value. The name stays valid
// while the registry holds it.
const char* object_type(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(void*) || !lua_getmetatable(L, index))
        return nullptr;
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* type = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    lua_pop(L, 1);
    return type;
}

void check_object(lua_State* L, int position, const char* function) {
    if (!object_type(L, position))
        raise_argument(L, position, function, "object");
}

// True when `type` is `base` or derives from it (tolua++'s "tolua_super" table).
bool derives_from(lua_State* L, const char* type, const char* base) {
    if (std::strcmp(type, base) == 0)
        return true;
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_super");
    luaL_getmetatable(L, type);
    lua_rawget(L, -2);
    bool derives = false;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, base);
        derives = lua_toboolean(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return derives;
}

// Engine objects (cocos2d::Ref, "CCObject" in the old interface) are read back with a checked
// cast to the class a binding wants; every other class is read as it is.
bool is_engine_type(lua_State* L, const char* type) {
    if (std::strncmp(type, "const ", 6) == 0)
        type += 6;
    return derives_from(L, type, "cc.Ref") || derives_from(L, type, "CCObject");
}

// --- checks run before tolua++'s function: each raises for a value the function cannot take ---

void check_type(lua_State* L) {
    if (lua_gettop(L) < 1)
        raise_argument(L, 1, "type", "value");
}

void check_inherit(lua_State* L) {
    if (!lua_istable(L, 1))
        raise_argument(L, 1, "inherit", "table");
    check_object(L, 2, "inherit");
    lua_settop(L, 2);
}

void check_setpeer(lua_State* L) {
    if (lua_type(L, 1) != LUA_TUSERDATA)
        luaL_error(L, "Invalid argument #1 to setpeer: userdata expected.");
    check_object(L, 1, "setpeer");
    if (!lua_istable(L, 2) && !lua_isnil(L, 2))
        raise_argument(L, 2, "setpeer", "table or nil");
    lua_settop(L, 2);
}

void check_getpeer(lua_State* L) {
    check_object(L, 1, "getpeer");
    lua_settop(L, 1);
}

void check_releaseownership(lua_State* L) {
    check_object(L, 1, "releaseownership");
    lua_settop(L, 1);
}

struct CheckedFunction {
    const char* name;
    void (*check)(lua_State*);
};

const CheckedFunction kChecked[] = {
    {"type", check_type},
    {"inherit", check_inherit},
    {"setpeer", check_setpeer},
    {"getpeer", check_getpeer},
    {"releaseownership", check_releaseownership},
};

// Runs the check kChecked[upvalue 2], then tolua++'s function at upvalue 1 on the arguments
// the check left.
int run_checked(lua_State* L) {
    kChecked[lua_tointeger(L, lua_upvalueindex(2))].check(L);
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// Lua owns only what it made: an engine object is reference counted, and any other object Lua
// did not make (a box inside a 3D sprite) belongs to its owner. tolua++ would hand either to a
// collector that deletes it, so ownership is never taken.
int takeownership(lua_State* L) {
    check_object(L, 1, "takeownership");
    lua_pushboolean(L, false);
    return 1;
}

int cast(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
    }
    toluafix_push_cast(L, 1, lua_tostring(L, 2));
    return 1;
}

const luaL_Reg kReplaced[] = {{"takeownership", cocos2d::binding::guarded<takeownership>.get()},
                              {"cast", cocos2d::binding::guarded<cast>.get()}};

const char* const kCheckedKey = "zant.tolua_functions_checked";

} // namespace

bool toluafix_push_cast(lua_State* L, int index, const char* type) {
    const char* from = object_type(L, index);
    const bool allowed = from && type && *type && toluafix_is_registered_type(L, type) &&
                         ((is_engine_type(L, from) && is_engine_type(L, type)) || derives_from(L, from, type));
    void* object = allowed ? *static_cast<void**>(lua_touserdata(L, index)) : nullptr;
    if (object)
        tolua_pushusertype(L, object, type);
    else
        lua_pushnil(L);
    return object != nullptr;
}

void toluafix_check_tolua_functions(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kCheckedKey);
    const bool done = lua_toboolean(L, -1);
    lua_pop(L, 1);
    lua_pushstring(L, "tolua");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (done || !lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    for (int i = 0; i < static_cast<int>(sizeof kChecked / sizeof kChecked[0]); ++i) {
        lua_getfield(L, -1, kChecked[i].name);
        if (lua_iscfunction(L, -1)) {
            lua_pushinteger(L, i);
            lua_pushcclosure(L, cocos2d::binding::guarded<run_checked>.get(), 2);
            lua_setfield(L, -2, kChecked[i].name);
        } else {
            lua_pop(L, 1);
        }
    }
    for (const luaL_Reg& function : kReplaced) {
        lua_pushcfunction(L, function.func);
        lua_setfield(L, -2, function.name);
    }
    lua_pop(L, 1);
    lua_pushboolean(L, true);
    lua_setfield(L, LUA_REGISTRYINDEX, kCheckedKey);
}
