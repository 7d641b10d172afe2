#pragma once

// A handler kind given by a script. Kinds are plain numbers to scripts; a binding may map its own
// small numbers onto the registry's kinds by an offset (a web socket's 0-3 are kinds 16-19). A
// number whose truncation plus the offset is not an int is out of range: an argument error.

#include <lua.h>

#include "lua-host/handlers/ScriptHandlerKind.h"

namespace cocos2d::binding {

ScriptHandlerKind handler_kind_argument(lua_State* L, int index, const char* name, int offset = 0);

} // namespace cocos2d::binding
