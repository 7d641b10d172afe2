/*
 * Opens the skeleton animation module from its generated and hand-written registrars, listed in
 * that order.
 */
#include "manual/spine/SpineModule.h"

#include "lua-generated/GeneratedModules.h"
#include "manual/ModuleEntry.h"

int open_spine_module(lua_State* L) {
    return open_module_with(L, {register_generated_spine_module, register_spine_manual_bindings});
}
