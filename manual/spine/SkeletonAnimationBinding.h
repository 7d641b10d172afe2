#pragma once

// The hand-written functions of "sp.SkeletonAnimation": creating the script's skeleton node,
// queueing animations and handing the kit's animation events to Lua handlers.

struct lua_State;

// Adds create, registerSpineEventHandler, unregisterSpineEventHandler, setBlendFunc,
// addAnimation and setAnimation when the generated module registered "sp.SkeletonAnimation",
// and enters LuaSkeletonAnimation under that type.
void extend_SkeletonAnimation(lua_State* L);

// Runs extend_SkeletonAnimation; answers 0.
int register_spine_manual_bindings(lua_State* L);
