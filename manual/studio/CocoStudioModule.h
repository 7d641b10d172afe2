#pragma once

// The studio module: armatures, timelines, scene loaders and the custom GUI reader.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_cocostudio_module(lua_State* L);
