#pragma once

// "cc.GLNode" for scripts: create and setShaderProgram when the class is registered, the draw
// handler functions when it is extended.

struct lua_State;

namespace opengl_binding {

// Declares the type; registers the class in the module table "cc" that is open on the stack.
void register_gl_node_type(lua_State* L);
void register_gl_node_class(lua_State* L);
// Adds registerScriptDrawHandler and unregisterScriptDrawHandler to the class table on top.
void add_gl_node_handler_functions(lua_State* L);

} // namespace opengl_binding
