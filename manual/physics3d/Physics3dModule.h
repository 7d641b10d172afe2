#pragma once

// The physics 3D module: the generated classes and their hand-written additions.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_physics3d_module(lua_State* L);

// Additions to the generated physics 3D classes: creators taking records and arrays, the
// collision callback and the world's ray cast.
// Extends "cc.PhysicsSprite3D", "cc.Physics3DRigidBody", "cc.Physics3DComponent",
// "cc.Physics3DWorld", "cc.Physics3DShape" and "cc.Physics3DObject"; answers 1.
int register_physics3d_manual_bindings(lua_State* L);
