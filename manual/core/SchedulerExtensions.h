#pragma once

// Scheduler entries that call Lua functions.

struct lua_State;

void extend_Scheduler(lua_State* L);
