#pragma once

// The native bridge: the Lua global C function zant_native(class, method, args), the one door
// from the game's scripts to the client's services (logins, saved login, pay window, external
// links, clipboard). The class text picks a group by substring: "AppController" or "AppUtils"
// for the clipboard methods, then "PlatformVastel" for the platform methods; methods are
// matched whole. Anything unknown answers nil; zant_native raises no Lua error of its own.

#include <string>

struct lua_State;

namespace zant {

int zant_native(lua_State* L);

// Element n of the table at `index` as text; "" when the value there is not a table or the
// element is neither a string nor a number.
std::string argString(lua_State* L, int index, int n);

// A new registry reference to element 1 of the table at `index` when it is a function, else
// kNoLuaCallback. Leaves the Lua stack as it found it.
int refCallbackArg(lua_State* L, int index);

// Installs zant_native, zant_secure_protect and zant_secure_unprotect as globals, makes L the
// state results are delivered on, then runs the embedded start-up script (its failure is
// dropped). Nothing for a null state. Leaves the Lua stack as it found it.
void registerNativeBridge(lua_State* L);

} // namespace zant
