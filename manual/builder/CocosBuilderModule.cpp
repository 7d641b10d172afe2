#include "manual/builder/CocosBuilderModule.h"

int open_cocosbuilder_module(lua_State*) {
    return 1;
}
