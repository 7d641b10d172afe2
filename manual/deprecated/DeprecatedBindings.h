#pragma once

// The classes and functions kept for scripts written for the older interface.
// Not built yet: registers nothing.

struct lua_State;

int register_deprecated_bindings(lua_State* L);
int register_deprecated_extensions(lua_State* L);
