/*
 * Reads and pushes three records as Lua tables: a studio animation range, navigation agent
 * parameters and an off-mesh link. Agent parameters fall back key by key to defaults through
 * read_numeric_or. Two of those defaults are derived from the radius already read, so radius must
 * be read before them. The off-mesh link nests two Vec3 tables handled by the geometry
 * conversions.
 */
#include "lua-host/conversions/StudioNavConversions.h"

#include <lua.h>

#include "engine/navmesh/NavMeshAgentParam.h"
#include "engine/navmesh/OffMeshLinkData.h"
#include "engine/studio/AnimationInfo.h"
#include "lua-host/conversions/ConversionSupport.h"
#include "lua-host/conversions/GeometryConversions.h"

using namespace cocos2d;
using namespace lua_conversion;
using cocostudio::timeline::AnimationInfo;

namespace {

// The radius used when the table gives none; it also scales the two range defaults below.
constexpr float kDefaultRadius = 0.6f;
// With the default radius, collisionQueryRange falls back to 0.6 * 12 = 7.2, and
// pathOptimizationRange to 0.6 * 30 = 18.
constexpr float kCollisionRangePerRadius = 12.0f;
constexpr float kPathOptimizationRangePerRadius = 30.0f;

// Stores the number under `key` (a number or numeric string) into target, else `fallback`.
void read_numeric_or(lua_State* L, int table, const char* key, NumberTarget target, double fallback) {
    // table must already be absolute, since Field pushes the value at key onto the stack.
    Field value(L, table, key);
    // NumberTarget::store does the conversion for the target's type, so one helper serves float
    // and integer fields alike.
    target.store(value.isNumeric() ? value.number() : fallback);
}

} // namespace

bool read_animation_info(lua_State* L, int index, AnimationInfo* out, const char*) {
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 2))
        return false;
    const int table = existing_index(L, index);
    {
        // The braces end this Field so the name value leaves the stack before the index fields
        // push their own.
        Field name(L, table, "name");
        out->name = name.text();
    }
    // startIndex and endIndex default to 0 independently of each other.
    read_numeric_or(L, table, "startIndex", &out->startIndex, 0);
    read_numeric_or(L, table, "endIndex", &out->endIndex, 0);
    return true;
}

void push_animation_info(lua_State* L, const AnimationInfo& info) {
    if (!L)
        return;
    lua_createtable(L, 0, 3);
    set_text_field(L, "name", info.name);
    set_number_field(L, "startIndex", info.startIndex);
    set_number_field(L, "endIndex", info.endIndex);
}

bool read_navmesh_agent_param(lua_State* L, int index, NavMeshAgentParam* out, const char*) {
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 2))
        return false;
    const int table = existing_index(L, index);
    read_numeric_or(L, table, "radius", &out->radius, kDefaultRadius);
    read_numeric_or(L, table, "height", &out->height, 2.0);
    read_numeric_or(L, table, "maxAcceleration", &out->maxAcceleration, 8.0);
    read_numeric_or(L, table, "maxSpeed", &out->maxSpeed, 3.5);
    // This reads out->radius as just stored, so a table giving radius 2 and no range keys gets
    // collisionQueryRange 24 and pathOptimizationRange 60.
    read_numeric_or(L, table, "collisionQueryRange", &out->collisionQueryRange, out->radius * kCollisionRangePerRadius);
    read_numeric_or(L, table, "pathOptimizationRange", &out->pathOptimizationRange,
                    out->radius * kPathOptimizationRangePerRadius);
    read_numeric_or(L, table, "separationWeight", &out->separationWeight, 2.0);
    read_numeric_or(L, table, "updateFlags", &out->updateFlags, 27);
    read_numeric_or(L, table, "obstacleAvoidanceType", &out->obstacleAvoidanceType, 3);
    read_numeric_or(L, table, "queryFilterType", &out->queryFilterType, 0);
    return true;
}

void push_navmesh_agent_param(lua_State* L, const NavMeshAgentParam& param) {
    if (L)
        push_number_table(L, {{"radius", param.radius},
                              {"height", param.height},
                              {"maxAcceleration", param.maxAcceleration},
                              {"maxSpeed", param.maxSpeed},
                              {"collisionQueryRange", param.collisionQueryRange},
                              {"pathOptimizationRange", param.pathOptimizationRange},
                              {"separationWeight", param.separationWeight},
                              {"updateFlags", param.updateFlags},
                              {"obstacleAvoidanceType", param.obstacleAvoidanceType},
                              {"queryFilterType", param.queryFilterType}});
}

bool read_offmesh_link_data(lua_State* L, int index, OffMeshLinkData* out) {
    if (!L || !out || !is_table(L, index) || !lua_checkstack(L, 4))
        return false;
    const int table = existing_index(L, index);
    // && stops after a failed start position, so endPosition is not read in that case.
    return read_field_with(L, table, "startPosition", &out->startPosition, read_vec3) &&
           read_field_with(L, table, "endPosition", &out->endPosition, read_vec3);
}

void push_offmesh_link_data(lua_State* L, const OffMeshLinkData& data) {
    if (!L)
        return;
    // Two hash slots, one per position, each pushed as a Vec3 subtable and stored by set_field.
    lua_createtable(L, 0, 2);
    push_vec3(L, data.startPosition);
    set_field(L, "startPosition");
    push_vec3(L, data.endPosition);
    set_field(L, "endPosition");
}
