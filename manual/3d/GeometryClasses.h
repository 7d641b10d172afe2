#pragma once

// "cc.AABB", "cc.OBB" and "cc.Ray": the engine's box and ray value types as Lua classes.

struct lua_State;

// Registers the three classes in module "cc" of the table on top of the stack; answers 0.
int register_3d_value_classes(lua_State* L);
