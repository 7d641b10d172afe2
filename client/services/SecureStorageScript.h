#pragma once

// The embedded start-up script (client/lua/SecureStorageScript.lua, compiled into the program as
// text): protects the "tarn_acount" key of cc.UserDefault, routes the Platform module's native
// calls to zant_native and prefetches the update gateway for the TarnTools module.

#include <cstddef>

struct lua_State;

namespace zant {

extern const char kSecureStorageScript[];
extern const std::size_t kSecureStorageScriptLength;

// Loads and runs the script through the host's callback path (an error reaches the scripts'
// "__G__TRACKBACK__" and is logged once); false when either fails. Leaves the Lua stack as it
// found it.
bool runSecureStorageScript(lua_State* L);

} // namespace zant
