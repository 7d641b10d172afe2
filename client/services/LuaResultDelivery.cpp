#include "client/services/LuaResultDelivery.h"

#include <lauxlib.h>
#include <lua.h>

#include "lua-host/LuaStack.h"

namespace zant {

namespace {

lua_State* deliveryState = nullptr;

// Registry fields of a state that holds the bridge.
const char* const kMainStateField = "zant_bridge_main_state";   // the main thread
const char* const kCloseSentinelField = "zant_bridge_sentinel"; // user data, see below

// "__gc" of the sentinel user data: runs when its state closes, so a result that arrives later
// (a web login whose window outlives the state) is dropped instead of reaching a freed state.
int forgetClosingState(lua_State* L) {
    auto* owner = static_cast<lua_State**>(lua_touserdata(L, 1));
    if (owner && *owner == deliveryState)
        deliveryState = nullptr;
    return 0;
}

void installCloseSentinel(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kCloseSentinelField);
    const bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (present)
        return;
    auto* owner = static_cast<lua_State**>(lua_newuserdata(L, sizeof(lua_State*)));
    *owner = L;
    lua_newtable(L);
    lua_pushcfunction(L, forgetClosingState);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kCloseSentinelField);
}

} // namespace

lua_State* bridgeLuaState() {
    return deliveryState;
}

void setBridgeLuaState(lua_State* L) {
    if (!L)
        return;
    // The first state a Lua universe registers is its main thread; calls made later from its
    // coroutines find that thread again in the shared registry.
    lua_getfield(L, LUA_REGISTRYINDEX, kMainStateField);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    if (!main) {
        main = L;
        lua_pushthread(L);
        lua_setfield(L, LUA_REGISTRYINDEX, kMainStateField);
        installCloseSentinel(L);
    }
    deliveryState = main;
}

void deliverLuaResult(int ref, const std::string& text) {
    lua_State* L = deliveryState;
    if (ref == kNoLuaCallback || !L)
        return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (lua_isfunction(L, -1)) {
        lua_pushlstring(L, text.data(), text.size());
        cocos2d::LuaStack::runCallback(L, 1, "native service result callback");
    } else {
        lua_pop(L, 1);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

} // namespace zant
