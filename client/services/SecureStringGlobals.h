#pragma once

// The Lua globals zant_secure_protect and zant_secure_unprotect (installed by
// registerNativeBridge): protected strings for the game's scripts.

struct lua_State;

namespace zant {

// zant_secure_protect(text) -> the protected string, or nil when protection failed.
// Argument 1 must be a string or number (standard argument error otherwise).
int zant_secure_protect(lua_State* L);

// zant_secure_unprotect(text) -> the plain text; nil, "notblob" when the text is not a
// protected string; nil, "fail" when it is one that cannot be read.
int zant_secure_unprotect(lua_State* L);

} // namespace zant
