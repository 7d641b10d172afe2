/*
 * Finds a class table by a raw registry lookup of its Lua type and adds the rows only when a table
 * is found.
 */
#include "manual/core/ClassExtension.h"

void extend_class(lua_State* L, const char* luaType, const cocos2d::binding::FunctionRow* rows, std::size_t count) {
    lua_pushstring(L, luaType);
    lua_rawget(L, LUA_REGISTRYINDEX); /* the class table, or nil */
    if (lua_istable(L, -1))
        cocos2d::binding::add_functions(L, luaType, rows, count);
    lua_pop(L, 1);
}
