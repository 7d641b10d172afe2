#include "manual/core/CoreExtensions.h"

int register_manual_core_bindings(lua_State*) { return 0; }
