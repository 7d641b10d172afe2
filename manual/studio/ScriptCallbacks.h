#pragma once

// Calling a handler id from an engine callback that may outlive the Lua state it was made in.

#include "engine/base/Ref.h"

struct lua_State;

// Pushes `object` (under the Lua type of its most derived registered class, else `defaultType`)
// and runs the handler with it, when `state` is still the state of the installed script engine;
// answers the handler's result, 0 when nothing ran.
int run_handler_with_object(lua_State* state, int handler, cocos2d::Ref* object, const char* defaultType);
