#pragma once

// Calling a handler id from an engine callback that may outlive the Lua state it was made in.

#include "engine/base/Ref.h"

struct lua_State;

namespace cocos2d {
class LuaStack;
}

// The installed script engine's Lua stack when it is a Lua engine with a state; null otherwise
// (no engine yet, or it is gone). Callbacks that run after a script call use it, never a state
// they kept.
cocos2d::LuaStack* installed_lua_stack();

// The installed Lua stack when `state` is still its state; null once the scripts were shut down
// or replaced (a handler id kept from `state` then means nothing). `state` is only compared.
cocos2d::LuaStack* installed_lua_stack_of(lua_State* state);

// The state that owns `L` (the main state of a coroutine's thread): what a callback that
// outlives the call may keep.
lua_State* owner_state(lua_State* L);

// Pushes `object` (under the Lua type of its most derived registered class, else `defaultType`)
// and runs the handler with it, when `state` is still the state of the installed script engine;
// answers the handler's result, 0 when nothing ran.
int run_handler_with_object(lua_State* state, int handler, cocos2d::Ref* object, const char* defaultType);
