#include "manual/experimental/ExperimentalBindings.h"

int register_experimental_manual_bindings(lua_State*) {
    return 0;
}
