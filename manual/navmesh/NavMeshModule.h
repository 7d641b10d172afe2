#pragma once

// The navigation mesh module: the generated classes and the agent's move with a callback.

struct lua_State;

// Adds `move` to "cc.NavMeshAgent".
void extend_NavMeshAgent(lua_State* L);

// Registers the module when "_G" is a table; answers 1.
int open_navmesh_module(lua_State* L);
