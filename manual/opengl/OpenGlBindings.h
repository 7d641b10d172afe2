#pragma once

// The "gl" table, "cc.GLNode" and "cc.DrawPrimitives".

struct lua_State;

// Registers the class "cc.GLNode" (create, setShaderProgram), the table cc.DrawPrimitives and
// the global table "gl", in the table on top of the stack (the globals). Returns 1.
int register_opengl_bindings(lua_State* L);
// Adds the draw handler functions to "cc.GLNode" once it is registered. Without a state: 0.
int extend_GLNode(lua_State* L);

namespace opengl_binding {

// Sets the 16 functions of the table cc.DrawPrimitives (the engine's immediate drawing functions)
// into the table on top of the stack.
void add_draw_primitives_functions(lua_State* L);

// Sets the 128 functions of the "gl" table, in their registration order, into the table on top
// of the stack.
void add_gl_functions(lua_State* L);

} // namespace opengl_binding
