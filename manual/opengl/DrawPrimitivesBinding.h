#pragma once

// The table cc.DrawPrimitives: the engine's immediate drawing functions for scripts.

struct lua_State;

namespace opengl_binding {

// Sets the 16 functions into the table on top of the stack.
void add_draw_primitives_functions(lua_State* L);

} // namespace opengl_binding
