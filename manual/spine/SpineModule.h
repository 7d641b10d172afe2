#pragma once

// The skeleton animation module: the kit's "sp" classes and the script's skeleton node.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_spine_module(lua_State* L);

// The hand-written functions of "sp.SkeletonAnimation": creating the script's skeleton node,
// queueing animations and handing the kit's animation events to Lua handlers.
// Adds create, registerSpineEventHandler, unregisterSpineEventHandler, setBlendFunc,
// addAnimation and setAnimation when the generated module registered "sp.SkeletonAnimation",
// and enters LuaSkeletonAnimation under that type.
void extend_SkeletonAnimation(lua_State* L);

// Runs extend_SkeletonAnimation; answers 0.
int register_spine_manual_bindings(lua_State* L);
