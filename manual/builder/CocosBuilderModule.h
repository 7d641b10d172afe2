#pragma once

// The builder module: the generated reader classes, "cc.CCBProxy" and the reader additions.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_cocosbuilder_module(lua_State* L);
