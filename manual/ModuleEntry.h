#pragma once

// The shape every module entry point shares: the module's registrations run with the global
// table on top of the Lua stack, since tolua++ registers named modules into the table there and
// the module's classes must become globals. Nothing is registered when "_G" is not a table.

#include <initializer_list>

struct lua_State;

using ModuleRegistrar = int (*)(lua_State*);

// Runs `registrars` in order under "_G"; leaves the Lua stack as it found it and answers 1.
int open_module_with(lua_State* L, std::initializer_list<ModuleRegistrar> registrars);
