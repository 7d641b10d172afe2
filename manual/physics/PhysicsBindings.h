#pragma once

// The physics additions to the generated physics module, and "PHYSICS_INFINITY".

struct lua_State;

// Adds the functions to the physics classes and sets "PHYSICS_INFINITY" in the table on top
// of the Lua stack (the global table while the state is prepared).
int register_physics_manual_bindings(lua_State* L);
