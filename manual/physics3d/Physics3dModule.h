#pragma once

// The physics 3D module: the generated classes and their hand-written additions.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_physics3d_module(lua_State* L);
