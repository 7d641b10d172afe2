// The globals "print" and "release_print": one tab-separated line built from the arguments.
#include <string>

#include <lua.h>

#include "engine/base/Log.h"
#include "lua-host/LuaStack.h"

namespace cocos2d {

namespace {

std::string textOf(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNIL:
        return "nil";
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TTABLE:
        return "table";
    case LUA_TFUNCTION:
        return "function";
    case LUA_TLIGHTUSERDATA:
        return "lightuserdata";
    case LUA_TTHREAD:
        return "thread";
    case LUA_TNUMBER:
    case LUA_TSTRING: {
        // Converted on a copy, so a number argument stays a number.
        lua_pushvalue(L, index);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        std::string result(text, length);
        lua_pop(L, 1);
        return result;
    }
    default:
        return lua_typename(L, lua_type(L, index));
    }
}

std::string lineOf(lua_State* L) {
    std::string line;
    const int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) {
            line += '\t';
        }
        line += textOf(L, i);
    }
    return line;
}

} // namespace

int lua_global_print(lua_State* L) {
    // Builds the line like release_print; debug printing is silent in this build.
    lineOf(L);
    return 0;
}

int lua_global_release_print(lua_State* L) {
    log("[LUA-print] %s", lineOf(L).c_str());
    return 0;
}

} // namespace cocos2d
