#pragma once

// The navigation mesh module.
// Not built yet: registers nothing.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_navmesh_module(lua_State* L);
