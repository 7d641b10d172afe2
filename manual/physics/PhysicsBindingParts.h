#pragma once

// The parts of the physics additions, each adding its functions to the class tables the
// generated physics module registered (a class it did not register is skipped).

struct lua_State;

// Point-array factories, point getters, area, moment and centre; "getJoints".
void add_physics_point_functions(lua_State* L);
// The world's scene, queries and ray cast, and its debug-draw constants.
void add_physics_world_functions(lua_State* L);
// The contact listener's script handlers.
void add_physics_contact_functions(lua_State* L);
