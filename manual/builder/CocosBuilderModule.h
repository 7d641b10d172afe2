#pragma once

// The builder module: "cc.CCBProxy" and the builder reader additions.
// Not built yet: registers nothing.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_cocosbuilder_module(lua_State* L);
