#include "manual/opengl/DrawPrimitivesBinding.h"

#include <lua.h>

namespace opengl_binding {

void add_draw_primitives_functions(lua_State*) {}

} // namespace opengl_binding
