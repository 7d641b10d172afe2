#include "manual/audio/CocosDenshionModule.h"

#include <lua.hpp>

#include "engine/lua-generated/GeneratedModules.h"

int open_cocosdenshion_module(lua_State* L) {
    lua_getglobal(L, "_G");  // tolua++ registers into the table on top: the modules become globals
    if (lua_istable(L, -1))
        register_generated_cocosdenshion_module(L);
    lua_pop(L, 1);
    return 1;
}
