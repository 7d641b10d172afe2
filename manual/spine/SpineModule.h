#pragma once

// The skeleton animation module: the kit's "sp" classes and the script's skeleton node.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_spine_module(lua_State* L);
