#pragma once

// The one way a binding keeps a Lua function that a script hands an object as its handler.
//
// The value becomes a handler id: a function a new id, any other value (nil, 5) id 0. Id 0 is
// registered like any other, so it replaces the object's handler of that kind and releases the
// old id: `view:registerScriptHandler(nil, kind)` is how a script clears a handler. Nothing
// returns early on a value that is not a function; bindings whose arguments tolua++ checks
// have raised before they get here.

#include "lua-host/handlers/ScriptHandlerKind.h"

struct lua_State;

namespace cocos2d {

// Registers the value at `index` for `object` under `kind` in ScriptHandlerMgr; answers the id
// (0 when the value is not a function, and for a null object, which takes none).
int replace_script_handler(lua_State* L, int index, void* object, ScriptHandlerKind kind);

} // namespace cocos2d
