#pragma once

// The experimental module's additions: the tile map layer's GID lookup with the tile's flags.

struct lua_State;

// Adds `getTileGIDAt` to "ccexp.TMXLayer"; run after the generated experimental module; answers 0.
int register_experimental_manual_bindings(lua_State* L);
