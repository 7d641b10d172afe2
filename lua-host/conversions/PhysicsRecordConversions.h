#pragma once

// Physics records as Lua tables. The reader answers false for a value that is not a table,
// never raises and leaves the Lua stack as it found it; pushers push one new table (nothing
// for a null state).

struct lua_State;

namespace cocos2d {
struct PhysicsMaterial;
struct PhysicsContactData;
struct PhysicsRayCastInfo;
} // namespace cocos2d

// "density", "restitution", "friction"; absent or non-numeric: 0.
bool read_physics_material(lua_State* L, int index, cocos2d::PhysicsMaterial* out, const char* functionName);
void push_physics_material(lua_State* L, const cocos2d::PhysicsMaterial& material);
// {points = the points in use (at most POINT_MAX), normal, POINT_MAX = 4}; nothing for null data.
void push_physics_contact_data(lua_State* L, const cocos2d::PhysicsContactData* data);
// {shape (as its registered Lua type, default "cc.PhysicsShape"; absent without a shape),
// start, ended, contact, normal, fraction}.
void push_physics_raycast_info(lua_State* L, const cocos2d::PhysicsRayCastInfo& info);
