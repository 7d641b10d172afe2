#pragma once

// The global matrix and vector functions and "cc.utils".

struct lua_State;

// "cc.utils" with captureScreen and findChildren, in the "cc" of the table on top of the stack
// (both made when missing). Returns 0; does nothing for a null state.
int register_utils_bindings(lua_State* L);
// The ten global functions "mat4_getInversed" ... "vec3_cross" over matrix and vector tables.
// Returns 0; does nothing for a null state.
int register_math_functions(lua_State* L);
