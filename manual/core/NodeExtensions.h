#pragma once

// Node life-cycle handlers, Lua updates and the node functions that take tables or handlers.

struct lua_State;

void extend_Node(lua_State* L);
