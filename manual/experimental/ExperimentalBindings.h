#pragma once

// The experimental module's additions (tile map GIDs).
// Not built yet: registers nothing.

struct lua_State;

int register_experimental_manual_bindings(lua_State* L);
