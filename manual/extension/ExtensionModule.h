#pragma once

// The extension module: table and scroll views, controls, the assets manager.
// So far only the generated module's classes; the hand-written additions are not built yet.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_extension_module(lua_State* L);
