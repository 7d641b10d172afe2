#include "manual/network/NetworkModule.h"

#include <lua.hpp>

#include "manual/network/LuaSocketScripts.h"

// LuaSocket's openers, from its static libraries. Declared here: the header it ships includes a
// file that it does not install.
extern "C" int luaopen_socket_core(lua_State* L);
extern "C" int luaopen_mime_core(lua_State* L);

namespace {

struct NativeModule {
    const char* name;
    lua_CFunction opener;
};

const NativeModule kNativeModules[] = {
    {"socket.core", luaopen_socket_core},
    {"mime.core", luaopen_mime_core},
};

// Pushes package.preload; false (with nothing pushed) when there is no such table.
bool push_preload_table(lua_State* L) {
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "preload");
        if (lua_istable(L, -1))
            return true;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return false;
}

// package.preload's loader of one LuaSocket Lua module (its index in luasocket_scripts is the
// upvalue): compiles the module's text only when a script requires it, since compiling all ten
// at every start cost more than the rest of the boot step; then runs it as `require` would have
// run the compiled chunk, with the same arguments, answering what it answers. A text that does
// not compile raises its message, so `require` of that module fails with it.
int load_luasocket_script(lua_State* L) {
    const LuaSocketScript& script = luasocket_scripts[lua_tointeger(L, lua_upvalueindex(1))];
    if (luaL_loadbuffer(L, script.text, script.size, script.moduleName) != 0)
        return lua_error(L);
    lua_insert(L, 1); // the chunk below the loader's arguments
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

} // namespace

int preload_socket_core(lua_State* L) {
    if (!push_preload_table(L))
        return 1;
    for (const NativeModule& module : kNativeModules) {
        lua_pushcfunction(L, module.opener);
        lua_setfield(L, -2, module.name);
    }
    lua_pop(L, 2); // package and package.preload

    if (!push_preload_table(L))
        return 1;
    for (std::size_t i = 0; i < luasocket_script_count; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_pushcclosure(L, load_luasocket_script, 1);
        lua_setfield(L, -2, luasocket_scripts[i].moduleName);
    }
    lua_pop(L, 2);
    return 1;
}
