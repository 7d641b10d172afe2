#pragma once

// Handing an event to an object's Lua handler, for the network objects that call scripts back.

#include "lua-host/handlers/ScriptHandlerKind.h"

// Calls the object's Lua handler of `kind`, when it has one, through the installed script
// engine as a common script event with an empty event name (the handler gets "").
void send_handler_event(void* object, cocos2d::ScriptHandlerKind kind);
