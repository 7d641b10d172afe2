#include "manual/extension/ExtensionModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"

int open_extension_module(lua_State* L) {
    return open_module_with(L, {register_generated_extension_module});
}
