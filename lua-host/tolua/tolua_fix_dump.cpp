/*
 * Prints the Lua stack to standard output for debugging: booleans, numbers and strings by their
 * value, and any other value by its type name.
 */
#include <cstdio>

#include "lua-host/tolua/tolua_fix.h"

void toluafix_dump_stack(lua_State* L, const char* label) {
    const int count = lua_gettop(L);
    std::printf("Total [%d] in lua stack: %s\n", count, label ? label : "");
    // Indices run from -1 down to -count, so the top is printed first and every label is negative.
    for (int i = -1; i >= -count; --i) {
        switch (lua_type(L, i)) {
        case LUA_TBOOLEAN:
            std::printf("  [%02d] boolean %s\n", i, lua_toboolean(L, i) ? "true" : "false");
            break;
        case LUA_TNUMBER:
            std::printf("  [%02d] number %g\n", i, lua_tonumber(L, i));
            break;
        case LUA_TSTRING:
            std::printf("  [%02d] string %s\n", i, lua_tostring(L, i));
            break;
        default:
            std::printf("  [%02d] %s\n", i, lua_typename(L, lua_type(L, i)));
            break;
        }
    }
    std::printf("\n");
}
