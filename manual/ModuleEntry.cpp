/*
 * Pushes the global table, runs each registrar under it when it is a table, then pops it.
 */
#include "manual/ModuleEntry.h"

#include <lua.hpp>

int open_module_with(lua_State* L, std::initializer_list<ModuleRegistrar> registrars) {
    lua_getglobal(L, "_G");
    if (lua_istable(L, -1)) {
        for (ModuleRegistrar registrar : registrars)
            registrar(L);
    }
    lua_pop(L, 1); /* _G */
    return 1;
}
