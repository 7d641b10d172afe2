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

} // namespace

// A text that does not compile leaves its error message as the preload value, so `require` of
// that module fails with the message.
int preload_socket_core(lua_State* L) {
    if (!push_preload_table(L))
        return 1;
    for (const NativeModule& module : kNativeModules) {
        lua_pushcfunction(L, module.opener);
        lua_setfield(L, -2, module.name);
    }
    lua_pop(L, 2);  // package and package.preload

    if (!push_preload_table(L))
        return 1;
    for (std::size_t i = 0; i < luasocket_script_count; ++i) {
        const LuaSocketScript& script = luasocket_scripts[i];
        luaL_loadbuffer(L, script.text, script.size, script.moduleName);
        lua_setfield(L, -2, script.moduleName);
    }
    lua_pop(L, 2);
    return 1;
}
