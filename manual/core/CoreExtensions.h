#pragma once

// The hand-written extensions of the core classes, run in their fixed order.

struct lua_State;

// Adds the hand-written functions to the "cc" class tables the generated module registered.
// Returns 0; does nothing for a null state.
int register_manual_core_bindings(lua_State* L);
