#include "manual/studio/CocoStudioModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"

int open_cocostudio_module(lua_State* L) {
    return open_module_with(L, {register_generated_studio_module});
}
