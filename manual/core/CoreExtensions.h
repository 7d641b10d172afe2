#pragma once

// The hand-written extensions of the core classes, in their fixed order.
// Not built yet: registers nothing.

struct lua_State;

int register_manual_core_bindings(lua_State* L);
