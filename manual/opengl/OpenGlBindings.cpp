#include "manual/opengl/OpenGlBindings.h"

#include <tolua++.h>

#include "manual/opengl/GlFunctions.h"

int register_opengl_bindings(lua_State* L) {
    tolua_open(L);
    tolua_module(L, "gl", 0);
    tolua_beginmodule(L, "gl");
    opengl_binding::add_gl_functions(L);
    tolua_endmodule(L);
    return 1;
}

int extend_GLNode(lua_State*) { return 0; }
