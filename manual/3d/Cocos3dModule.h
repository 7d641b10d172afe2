#pragma once

// The 3D module: the generated classes, their hand-written additions, and the "cc.AABB",
// "cc.OBB" and "cc.Ray" classes.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_3d_module(lua_State* L);
