#include "manual/deprecated/DeprecatedBindings.h"

int register_deprecated_bindings(lua_State*) {
    return 0;
}
int register_deprecated_extensions(lua_State*) {
    return 0;
}
