#include "lua-host/binding/Collector.h"

#include <lua.hpp>

namespace cocos2d::binding {

namespace {

// Whether the function running now is the ".collector" of the metatable on top of the stack,
// the one tolua++'s "__gc" event calls for this user data.
bool is_own_collector(lua_State* L) {
    lua_Debug frame;
    if (!lua_getstack(L, 0, &frame) || !lua_getinfo(L, "f", &frame))
        return false;
    lua_pushliteral(L, ".collector");
    lua_rawget(L, -3);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

// Forgets the user data at index 1 for its object: tolua++'s table of the user data pushed per
// object (the class's "tolua_ubox", else the registry's) no longer hands it out, and the user
// data itself holds null, so a script that called the collector finds a released object.
void forget_object(lua_State* L, void* object) {
    lua_getmetatable(L, 1);
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_getfield(L, LUA_REGISTRYINDEX, "tolua_ubox");
    }
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, object);
        lua_rawget(L, -2);
        const bool same = lua_rawequal(L, -1, 1) != 0;
        lua_pop(L, 1);
        if (same) {
            lua_pushlightuserdata(L, object);
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 2);
    *static_cast<void**>(lua_touserdata(L, 1)) = nullptr;
}

} // namespace

void* claim_collected(lua_State* L) {
    // Too small to hold an object pointer: not tolua++'s (newproxy makes such user data).
    if (lua_type(L, 1) != LUA_TUSERDATA || lua_objlen(L, 1) < sizeof(void*) || !lua_getmetatable(L, 1))
        return nullptr;
    void* object = *static_cast<void**>(lua_touserdata(L, 1));
    if (!is_own_collector(L)) {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_gc"); // mt gc
    if (!lua_istable(L, -1) || !object) {
        lua_pop(L, 2);
        return nullptr;
    }
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2); // mt gc owner-mt
    const bool owned = lua_rawequal(L, -1, -3) != 0;
    lua_pop(L, 1);
    if (owned) {
        lua_pushlightuserdata(L, object);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 2);
    if (!owned)
        return nullptr;
    forget_object(L, object);
    return object;
}

} // namespace cocos2d::binding
