#pragma once

// The "gl" table, "cc.GLNode" and "cc.DrawPrimitives".
// Not built yet: registers nothing.

struct lua_State;

int register_opengl_bindings(lua_State* L);
int extend_GLNode(lua_State* L);
