/*
 * Opens the builder module with the generated classes first, since the hand-written additions skip
 * any class that is not yet registered.
 */
#include "manual/builder/CocosBuilderModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"

int open_cocosbuilder_module(lua_State* L) {
    return open_module_with(L, {register_generated_cocosbuilder_module, register_cocosbuilder_manual_bindings});
}
