#pragma once

// The UI module: widget listeners, edit boxes and focus.
// Not built yet: registers nothing.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_ui_module(lua_State* L);
