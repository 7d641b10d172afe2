#pragma once

// Handing an event to an object's Lua handler, for the objects that call scripts back.

#include "lua-host/ScriptHandlerKind.h"

namespace cocos2d {
class LuaStack;
}

// The Lua stack of the installed script engine; null when none (or another kind) is installed,
// as when a callback arrives after the scripts were shut down.
cocos2d::LuaStack* installed_lua_stack();

// Calls the object's Lua handler of `kind`, when it has one, through the installed script
// engine as a common script event with an empty event name (the handler gets "").
void send_handler_event(void* object, cocos2d::ScriptHandlerKind kind);
