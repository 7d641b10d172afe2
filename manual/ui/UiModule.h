#pragma once

// The UI module: widget listeners, layout margins, edit boxes and focus.

struct lua_State;

// The hand-written additions to the generated module's widget classes; answers 0.
int register_ui_manual_bindings(lua_State* L);

// Registers the generated module, the additions and the focus listener's functions when "_G"
// is a table; answers 1.
int open_ui_module(lua_State* L);
