/*
 * Turns a caught exception's text into the Lua error raised by the guard in ExceptionGuard.h.
 */
#include "lua-host/binding/ExceptionGuard.h"

#include <cstring>

#include <lauxlib.h>

#include "lua-host/binding/ArgumentErrors.h"

namespace cocos2d::binding::detail {

void keep_text(char (&kept)[256], const char* text) {
    // A 300-character text keeps its first 255; strncpy leaves no terminator then, so the last
    // byte is set.
    std::strncpy(kept, text ? text : "", sizeof kept - 1);
    kept[sizeof kept - 1] = '\0';
}

int raise_exception_text(lua_State* L, const char* text) {
    if (lua_isstring(L, lua_upvalueindex(1)))
        return luaL_error(L, "%s: %s", function_name(L), text);
    return raise_text(L, text);
}

} // namespace cocos2d::binding::detail
