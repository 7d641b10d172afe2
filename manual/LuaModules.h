#pragma once

// The one list of the engine's Lua modules, for the program and every test runner: the state
// registrars the Lua stack runs on each new state, and the module entry points the boot step
// runs after it, each in its fixed order.

#include <cstddef>

struct lua_State;

struct LuaModuleEntry {
    const char* name;
    int (*open)(lua_State*);
};

struct LuaModuleList {
    const LuaModuleEntry* first;
    std::size_t count;
    const LuaModuleEntry* begin() const { return first; }
    const LuaModuleEntry* end() const { return first + count; }
};

// Hands the state registrars to the Lua stack. Call once at start, before the first Lua engine
// exists; calling it again changes nothing.
void install_lua_state_registrars();

// The module entry points, in the order the boot step runs them.
LuaModuleList engine_module_entries();

// Runs every entry point in order; leaves the Lua stack as it found it.
void open_engine_modules(lua_State* L);
