#pragma once

// The global matrix and vector functions and "cc.utils".
// Not built yet: registers nothing.

struct lua_State;

int register_utils_bindings(lua_State* L);
int register_math_functions(lua_State* L);
