#pragma once

// The hand-written extensions of the core classes, run in their fixed order.

#include <string>

struct lua_State;

// Adds the hand-written functions to the "cc" class tables the generated module registered.
// Returns 0; does nothing for a null state.
int register_manual_core_bindings(lua_State* L);

// The layer input emulation on "cc.Layer".
void extend_Layer(lua_State* L);

// The global matrix and vector functions and "cc.utils".
// "cc.utils" with captureScreen and findChildren, in the "cc" of the table on top of the stack
// (both made when missing). Returns 0; does nothing for a null state.
int register_utils_bindings(lua_State* L);
// The ten global functions "mat4_getInversed" ... "vec3_cross" over matrix and vector tables.
// Returns 0; does nothing for a null state.
int register_math_functions(lua_State* L);

// Node life-cycle handlers, Lua updates and the node functions that take tables or handlers.
void extend_Node(lua_State* L);

// Raises "<function>: invalid name pattern (<why>)" for a name children cannot be searched by
// (cocos2d::ChildNamePath): the script's mistake is told, not answered with nothing found.
void check_child_name(lua_State* L, const std::string& name);

// Scheduler entries that call Lua functions.
void extend_Scheduler(lua_State* L);
