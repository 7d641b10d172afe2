/*
 * Registers the GL node type, then opens module cc with the GLNode class and its DrawPrimitives
 * table, then module gl with its functions. Each begin is matched by an end, so the stack ends
 * where it started.
 */
#include "manual/opengl/OpenGlBindings.h"

#include <tolua++.h>

#include "manual/opengl/GLNodeBinding.h"

using namespace opengl_binding;

int register_opengl_bindings(lua_State* L) {
    tolua_open(L);
    register_gl_node_type(L);
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    register_gl_node_class(L);
    tolua_module(L, "DrawPrimitives", 0);
    tolua_beginmodule(L, "DrawPrimitives");
    add_draw_primitives_functions(L);
    tolua_endmodule(L);
    tolua_endmodule(L);
    tolua_module(L, "gl", 0);
    tolua_beginmodule(L, "gl");
    add_gl_functions(L);
    tolua_endmodule(L);
    return 1;
}

int extend_GLNode(lua_State* L) {
    if (!L)
        return 0;
    lua_pushstring(L, "cc.GLNode");
    lua_rawget(L, LUA_REGISTRYINDEX); // the class table
    if (lua_istable(L, -1))
        add_gl_node_handler_functions(L);
    // Pops the registry value whether or not it was a table.
    lua_pop(L, 1);
    return 1;
}
