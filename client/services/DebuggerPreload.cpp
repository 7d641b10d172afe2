/*
 * Places the compiled debugger chunk in package.preload so a later require("debugger") finds it,
 * driven by a table of name and loader pairs ended by a null loader.
 */
#include "client/services/DebuggerPreload.h"

#include <lauxlib.h>
#include <lua.h>

namespace zant {

namespace {

const DebuggerPreloadEntry kDebuggerEntries[] = {
    {"debugger", loadDebuggerChunk},
    {nullptr, nullptr},
};

} // namespace

int loadDebuggerChunk(lua_State* L) {
    // The load status is not checked: on failure the error message is the value left, and 1 is
    // returned either way.
    luaL_loadbuffer(L, kDebuggerSource, kDebuggerSourceLength, "debugger");
    return 1;
}

void preloadModules(lua_State* L, const DebuggerPreloadEntry* entries) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    for (const DebuggerPreloadEntry* entry = entries; entry->loader; ++entry) {
        entry->loader(L);
        // The loader's value sits above preload at -2; setfield pops it, keeping package and
        // preload for the final pop.
        lua_setfield(L, -2, entry->name);
    }
    lua_pop(L, 2); /* preload and package */
}

void preloadDebuggerModule(lua_State* L) {
    preloadModules(L, kDebuggerEntries);
}

} // namespace zant
