// Registrars whose modules are not part of the host yet. They keep their final names so that the
// order in LuaStack::init never changes when the modules arrive; each one moves out of this file
// into its module's own file then.
#include "lua-host/StateRegistrars.h"

int register_opengl_bindings(lua_State*) { return 1; }
int register_manual_core_bindings(lua_State*) { return 0; }
int register_utils_bindings(lua_State*) { return 0; }
int register_math_functions(lua_State*) { return 0; }
int register_experimental_manual_bindings(lua_State*) { return 0; }
int extend_GLNode(lua_State*) { return 0; }
int register_physics_manual_bindings(lua_State*) { return 0; }
int register_deprecated_bindings(lua_State*) { return 0; }
int register_deprecated_extensions(lua_State*) { return 0; }
