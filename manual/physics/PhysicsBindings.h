#pragma once

// The physics additions and "PHYSICS_INFINITY".
// Not built yet: registers nothing.

struct lua_State;

int register_physics_manual_bindings(lua_State* L);
