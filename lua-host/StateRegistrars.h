#pragma once

// Registrars run while the stack prepares a new Lua state, with the global table on top of the
// Lua stack. Each takes the state; what they answer is ignored.
struct lua_State;

int register_opengl_bindings(lua_State* state);
int register_manual_core_bindings(lua_State* state);
int register_utils_bindings(lua_State* state);
int register_math_functions(lua_State* state);
int register_experimental_manual_bindings(lua_State* state);
int extend_GLNode(lua_State* state);
int register_physics_manual_bindings(lua_State* state);
int register_deprecated_bindings(lua_State* state);
int register_deprecated_extensions(lua_State* state);
