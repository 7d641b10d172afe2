/*
 * Converts the physics 3D records between Lua tables and engine structs. A reader makes the table
 * index absolute, then fetches each field by name, converts it only when it has the right kind,
 * and pops it, so the stack ends as it began. A pusher creates one table, pushes each field value
 * and sets it, so one new table is left on the stack. Physics objects are pushed under their most
 * derived registered Lua type.
 */
#include "manual/physics3d/Physics3dRecords.h"

#include <lua.hpp>

#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/LuaObjectConversions.h"

using namespace cocos2d;

namespace {

// A negative index counts from the top and would shift with every push made while reading, so it
// is fixed first: with 3 values on the stack, -1 becomes 3 + (-1) + 1 = 3.
int absolute_index(lua_State* L, int index) {
    return index > 0 ? index : lua_gettop(L) + index + 1;
}

// The field `key` of the table at `table` as a Vec3, when it is a table.
void read_vec3_field(lua_State* L, int table, const char* key, Vec3* out, const char* functionName) {
    // lua_getfield pushes nil for an absent key, so the pop below is needed whatever was found.
    lua_getfield(L, table, key);
    if (lua_istable(L, -1))
        read_vec3(L, -1, out, functionName);
    lua_pop(L, 1);
}

// The field `key` of the table at `table` as an object of `type`, when it is one.
template <class T>
void read_object_field(lua_State* L, int table, const char* key, const char* type, T** out, const char* functionName) {
    lua_getfield(L, table, key);
    T* object = nullptr;
    // Nil, a failed conversion or a null result leave *out untouched, so the callers clear it
    // first.
    if (!lua_isnil(L, -1) && read_native_object(L, -1, type, &object, functionName) && object)
        *out = object;
    lua_pop(L, 1);
}

void set_vec3_field(lua_State* L, const char* key, const Vec3& value) {
    push_vec3(L, value);
    // Index -2 is the table, just below the vector pushed above.
    lua_setfield(L, -2, key);
}

// Under the most derived registered type, "cc.Physics3DObject" otherwise; nil for null.
void push_physics_object(lua_State* L, Physics3DObject* object) {
    push_native_object(L, resolve_lua_type(object, "cc.Physics3DObject"), object);
}

} // namespace

bool read_rigid_body_des(lua_State* L, int index, Physics3DRigidBodyDes* out, const char* functionName) {
    tolua_Error error;
    // Nil counts as not a table here, so a nil argument fails and out is left unchanged.
    if (!L || !out || !tolua_istable(L, index, 0, &error))
        return false;
    const int table = absolute_index(L, index);
    lua_getfield(L, table, "mass");
    // Any non-number, such as a table or a boolean, gives a mass of 0.
    out->mass = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : 0.0f;
    lua_pop(L, 1);
    // Each field is reset before it is read because the helpers only write on success.
    out->localInertia = Vec3::ZERO;
    read_vec3_field(L, table, "localInertia", &out->localInertia, functionName);
    out->shape = nullptr;
    read_object_field(L, table, "shape", "cc.Physics3DShape", &out->shape, functionName);
    out->originalTransform = Mat4::IDENTITY;
    lua_getfield(L, table, "originalTransform");
    // A table that fails to read as a matrix falls back to identity rather than keeping whatever
    // read_mat4 left.
    if (lua_istable(L, -1) && !read_mat4(L, -1, &out->originalTransform, functionName))
        out->originalTransform = Mat4::IDENTITY;
    lua_pop(L, 1);
    lua_getfield(L, table, "disableSleep");
    // Only nil and false give false: an absent key is false, but 0 or "" give true.
    out->disableSleep = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return true;
}

bool read_hit_result(lua_State* L, int index, Physics3DWorld::HitResult* out, const char* functionName) {
    // False only for a null state or output; every Lua value reads.
    if (!L || !out)
        return false;
    *out = Physics3DWorld::HitResult();
    if (!lua_istable(L, index))
        return true;
    const int table = absolute_index(L, index);
    read_vec3_field(L, table, "hitPosition", &out->hitPosition, functionName);
    read_vec3_field(L, table, "hitNormal", &out->hitNormal, functionName);
    read_object_field(L, table, "hitObj", "cc.Physics3DObject", &out->hitObj, functionName);
    return true;
}

void push_hit_result(lua_State* L, const Physics3DWorld::HitResult& result) {
    lua_createtable(L, 0, 3);
    set_vec3_field(L, "hitPosition", result.hitPosition);
    set_vec3_field(L, "hitNormal", result.hitNormal);
    // A null hit object pushes nil, and setting nil leaves the hitObj key absent.
    push_physics_object(L, result.hitObj);
    lua_setfield(L, -2, "hitObj");
}

void push_collision_point(lua_State* L, const Physics3DCollisionInfo::CollisionPoint& point) {
    lua_createtable(L, 0, 5);
    set_vec3_field(L, "localPositionOnA", point.localPositionOnA);
    set_vec3_field(L, "worldPositionOnA", point.worldPositionOnA);
    set_vec3_field(L, "localPositionOnB", point.localPositionOnB);
    set_vec3_field(L, "worldPositionOnB", point.worldPositionOnB);
    set_vec3_field(L, "worldNormalOnB", point.worldNormalOnB);
}

void push_collision_info(lua_State* L, const Physics3DCollisionInfo& info) {
    lua_createtable(L, 0, 3);
    push_physics_object(L, info.objA);
    lua_setfield(L, -2, "objA");
    push_physics_object(L, info.objB);
    lua_setfield(L, -2, "objB");
    // An empty list becomes nil rather than an empty table, so a script tests the field itself.
    if (info.collisionPointList.empty()) {
        lua_pushnil(L);
    } else {
        lua_createtable(L, static_cast<int>(info.collisionPointList.size()), 0);
        int i = 0;
        for (const auto& point : info.collisionPointList) {
            push_collision_point(L, point);
            // The counter starts at 0 and is pre-incremented, so the first point lands at index 1,
            // as Lua sequences expect.
            lua_rawseti(L, -2, ++i);
        }
    }
    lua_setfield(L, -2, "collisionPointList");
}
