#include "manual/core/MathUtilsBindings.h"

int register_utils_bindings(lua_State*) {
    return 0;
}
int register_math_functions(lua_State*) {
    return 0;
}
