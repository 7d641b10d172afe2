#pragma once

// The "gl" table, "cc.GLNode" and "cc.DrawPrimitives".

struct lua_State;

// Registers the class "cc.GLNode" (create, setShaderProgram), the table cc.DrawPrimitives and
// the global table "gl", in the table on top of the stack (the globals). Returns 1.
int register_opengl_bindings(lua_State* L);
// Adds the draw handler functions to "cc.GLNode" once it is registered. Without a state: 0.
int extend_GLNode(lua_State* L);
