#pragma once

struct lua_State;

// "cc.Control": registerControlEventHandler and unregisterControlEventHandler.
void extend_Control(lua_State* L);
