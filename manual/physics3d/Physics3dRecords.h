#pragma once

// The physics 3D records as Lua tables: the rigid-body description, the ray-cast result and the
// collision report. Readers never raise and leave the Lua stack as they found it; pushers push
// one value.

#include "engine/physics3d/Physics3DRigidBody.h"
#include "engine/physics3d/Physics3DWorld.h"

struct lua_State;

// {mass, localInertia, shape, originalTransform, disableSleep}; a key that is absent or of
// another kind keeps the record's default (0, zero, no shape, identity, false). False only when
// the value is not a table.
bool read_rigid_body_des(lua_State* L, int index, cocos2d::Physics3DRigidBodyDes* out, const char* functionName);

// {hitPosition, hitNormal, hitObj}; a value that is not a table reads as an empty result.
bool read_hit_result(lua_State* L, int index, cocos2d::Physics3DWorld::HitResult* out, const char* functionName);
void push_hit_result(lua_State* L, const cocos2d::Physics3DWorld::HitResult& result);

// {localPositionOnA, worldPositionOnA, localPositionOnB, worldPositionOnB, worldNormalOnB}
void push_collision_point(lua_State* L, const cocos2d::Physics3DCollisionInfo::CollisionPoint& point);
// {objA, objB, collisionPointList}; the list is nil when there are no points.
void push_collision_info(lua_State* L, const cocos2d::Physics3DCollisionInfo& info);
