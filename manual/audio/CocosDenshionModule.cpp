/*
 * Opens the sound module by running its generated registration under "_G".
 */
#include "manual/audio/CocosDenshionModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"

int open_cocosdenshion_module(lua_State* L) {
    return open_module_with(L, {register_generated_cocosdenshion_module});
}
