#include "manual/core/NodeExtensions.h"

void extend_Node(lua_State*) {}
