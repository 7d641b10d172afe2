#pragma once

// The remote debugger (client/lua/debugger.lua, a DBGp client of our own, compiled into the
// program as text) offered to scripts as the module "debugger". Nothing calls
// preloadDebuggerModule in a normal boot; a development build adds the call to switch remote
// debugging on.

#include <cstddef>

struct lua_State;

namespace zant {

extern const char kDebuggerSource[];
extern const std::size_t kDebuggerSourceLength;

struct DebuggerPreloadEntry {
    const char* name;
    int (*loader)(lua_State* L); // leaves one value on the stack
};

// Compiles the debugger source under the chunk name "debugger": leaves the compiled function,
// or the compilation error message, on the stack. Returns 1.
int loadDebuggerChunk(lua_State* L);

// Stores, for each entry up to the one with a null loader, the value its loader leaves in
// package.preload under the entry's name: the compiled chunk itself (or its error message,
// which makes a later require fail). Leaves the Lua stack as it found it.
void preloadModules(lua_State* L, const DebuggerPreloadEntry* entries);

// preloadModules with the one entry {"debugger", loadDebuggerChunk}.
void preloadDebuggerModule(lua_State* L);

} // namespace zant
