#pragma once

// The extension module: table and scroll views, controls, the assets manager.

struct lua_State;

// The hand-written additions to the generated module's classes; answers 0.
int register_extension_manual_bindings(lua_State* L);

// Registers the generated module and the additions when "_G" is a table; answers 1.
int open_extension_module(lua_State* L);
