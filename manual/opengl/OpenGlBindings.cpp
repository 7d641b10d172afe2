#include "manual/opengl/OpenGlBindings.h"

int register_opengl_bindings(lua_State*) { return 1; }
int extend_GLNode(lua_State*) { return 0; }
