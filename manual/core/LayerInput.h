#pragma once

// The layer input emulation on "cc.Layer".

struct lua_State;

void extend_Layer(lua_State* L);
