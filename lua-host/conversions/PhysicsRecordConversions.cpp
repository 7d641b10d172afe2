/*
 * Converts physics records between engine structs and Lua tables. A material is both read from and
 * pushed as a table of three numbers. Contact data and ray-cast results are only pushed, with
 * their vectors built by the geometry pushers and nested as subtables under fixed keys.
 */
#include "lua-host/conversions/PhysicsRecordConversions.h"

#include <lua.h>

#include <algorithm>

#include "engine/physics/PhysicsContactData.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsRayCastInfo.h"
#include "engine/physics/PhysicsShape.h"
#include "lua-host/conversions/ConversionSupport.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/LuaObjectConversions.h"

using namespace cocos2d;
using namespace lua_conversion;

namespace {

// The table being built must be on the stack top. The vector is pushed above it and then moved
// into it by set_field, which leaves the table back on top for the next field.
void set_vec2_field(lua_State* L, const char* key, const Vec2& value) {
    push_vec2(L, value);
    set_field(L, key);
}

} // namespace

// A null out answers false before the Lua value is looked at. The function name is accepted for
// the common reader signature and ignored.
bool read_physics_material(lua_State* L, int index, PhysicsMaterial* out, const char*) {
    return out && read_lenient_fields(
                      L, index,
                      {{"density", &out->density}, {"restitution", &out->restitution}, {"friction", &out->friction}});
}

void push_physics_material(lua_State* L, const PhysicsMaterial& material) {
    if (L)
        push_number_table(
            L, {{"density", material.density}, {"restitution", material.restitution}, {"friction", material.friction}});
}

void push_physics_contact_data(lua_State* L, const PhysicsContactData* data) {
    if (!L || !data)
        return;
    // The hash part is presized for the three keys set below.
    lua_createtable(L, 0, 3);
    // A count beyond the array's capacity would read past it.
    push_point_array(L, data->points, std::min(data->count, PhysicsContactData::POINT_MAX));
    set_field(L, "points");
    set_vec2_field(L, "normal", data->normal);
    // POINT_MAX travels with each table so scripts can see the capacity that bounds "points".
    set_number_field(L, "POINT_MAX", PhysicsContactData::POINT_MAX);
}

void push_physics_raycast_info(lua_State* L, const PhysicsRayCastInfo& info) {
    if (!L)
        return;
    lua_createtable(L, 0, 6);
    // The shape is pushed above the new table and stored by the set_field that follows, like the
    // vector fields.
    push_native_object(L, "cc.PhysicsShape", info.shape);
    set_field(L, "shape");
    set_vec2_field(L, "start", info.start);
    // The end point is stored as "ended"; "end" is a Lua keyword, so t.end would not parse.
    set_vec2_field(L, "ended", info.end);
    set_vec2_field(L, "contact", info.contact);
    set_vec2_field(L, "normal", info.normal);
    set_number_field(L, "fraction", info.fraction);
}
