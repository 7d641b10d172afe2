// The "ccexp" classes of the engine's experimental module: none are bound in this build, but the
// module keeps its place in the order the Lua stack registers modules in.

#include "lua-generated/GeneratedModules.h"

int register_generated_experimental_module(lua_State* L) {
    return 1;
}
