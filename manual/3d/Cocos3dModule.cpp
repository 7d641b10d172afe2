#include "manual/3d/Cocos3dModule.h"

int open_3d_module(lua_State*) {
    return 1;
}
