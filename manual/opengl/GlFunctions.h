#pragma once

// The 128 functions of the "gl" table, in their registration order.

struct lua_State;

namespace opengl_binding {

// Sets the functions into the table on top of the stack.
void add_gl_functions(lua_State* L);

} // namespace opengl_binding
