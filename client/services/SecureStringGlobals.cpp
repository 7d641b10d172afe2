/*
 * Lua bindings over ProtectedBlob: each reads argument 1 as a byte string and turns the C++ result
 * into Lua return values.
 */
#include "client/services/SecureStringGlobals.h"

#include <lauxlib.h>
#include <lua.h>

#include <string>

#include "client/services/ProtectedBlob.h"

namespace zant {

namespace {

std::string stringArgument(lua_State* L, int index) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, index, &length);
    // The length is kept, so embedded zero bytes survive.
    return std::string(text, length);
}

} // namespace

int zant_secure_protect(lua_State* L) {
    const std::string protectedText = ProtectedBlob::protect(stringArgument(L, 1));
    // An empty result means protection failed; a successful result always holds the prefix, so it
    // is never empty.
    if (protectedText.empty())
        lua_pushnil(L);
    else
        lua_pushlstring(L, protectedText.data(), protectedText.size());
    return 1;
}

int zant_secure_unprotect(lua_State* L) {
    std::string plain;
    switch (ProtectedBlob::unprotect(stringArgument(L, 1), plain)) {
    case ProtectedBlob::Unprotected:
        lua_pushlstring(L, plain.data(), plain.size());
        return 1;
    case ProtectedBlob::NotProtected:
        lua_pushnil(L);
        lua_pushliteral(L, "notblob");
        return 2;
    // The default case covers Failed, the only other result unprotect gives.
    default:
        lua_pushnil(L);
        lua_pushliteral(L, "fail");
        return 2;
    }
}

} // namespace zant
