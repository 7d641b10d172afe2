#pragma once

struct lua_State;

// Entry point called by the boot step: when "_G" is a table, registers the engine's generated
// sound module ("cc.SimpleAudioEngine"). Answers 1.
int open_cocosdenshion_module(lua_State* L);
