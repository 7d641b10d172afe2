#include "manual/spine/SpineModule.h"

int open_spine_module(lua_State*) {
    return 1;
}
