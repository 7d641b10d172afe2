/*
 * Puts each row's guarded function into the table on top of the stack.
 */
#include "lua-host/binding/FunctionRows.h"

#include <string>

namespace cocos2d::binding {

void add_functions(lua_State* L, const char* owner, const FunctionRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::string luaName = std::string(owner) + ":" + rows[i].name;
        lua_pushstring(L, rows[i].name);
        lua_pushstring(L, luaName.c_str());
        lua_pushcclosure(L, rows[i].function.get(), 1);
        // Rawset pops name and closure, so the table is back on top for the next row.
        lua_rawset(L, -3);
    }
}

} // namespace cocos2d::binding
