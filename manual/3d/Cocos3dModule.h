#pragma once

// The 3D module: the generated classes, their hand-written additions, and the "cc.AABB",
// "cc.OBB" and "cc.Ray" classes.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_3d_module(lua_State* L);

// "cc.AABB", "cc.OBB" and "cc.Ray": the engine's box and ray value types as Lua classes.
// Registers the three classes in module "cc" of the table on top of the stack; answers 0.
int register_3d_value_classes(lua_State* L);

// Additions to the generated "cc.Sprite3D" and "cc.Bundle3D" classes.
void extend_Sprite3D(lua_State* L);
void extend_Bundle3D(lua_State* L);
