#pragma once

// The studio module: armatures, timelines, scene loaders and the custom GUI reader.
// So far only the generated module's classes; the hand-written additions are not built yet.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_cocostudio_module(lua_State* L);
