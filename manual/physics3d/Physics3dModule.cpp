#include "manual/physics3d/Physics3dModule.h"

int open_physics3d_module(lua_State*) {
    return 1;
}
