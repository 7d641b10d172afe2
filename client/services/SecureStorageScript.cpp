#include "client/services/SecureStorageScript.h"

#include <lauxlib.h>
#include <lua.h>

#include "lua-host/LuaStack.h"

namespace zant {

bool runSecureStorageScript(lua_State* L) {
    // A chunk that does not compile leaves its message in the function's place, which the
    // callback path logs like a failing run.
    luaL_loadbuffer(L, kSecureStorageScript, kSecureStorageScriptLength, "SecureStorageScript");
    return cocos2d::LuaStack::runCallback(L, 0, "SecureStorageScript");
}

} // namespace zant
