#include "manual/navmesh/NavMeshModule.h"

int open_navmesh_module(lua_State*) {
    return 1;
}
