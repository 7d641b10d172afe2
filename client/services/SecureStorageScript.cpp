#include "client/services/SecureStorageScript.h"

#include <lauxlib.h>
#include <lua.h>

namespace zant {

bool runSecureStorageScript(lua_State* L) {
    const int top = lua_gettop(L);
    const bool ran = luaL_loadbuffer(L, kSecureStorageScript, kSecureStorageScriptLength, "SecureStorageScript") == 0 &&
                     lua_pcall(L, 0, LUA_MULTRET, 0) == 0;
    lua_settop(L, top);
    return ran;
}

} // namespace zant
