// Timeline animation ranges, navigation mesh agent parameters and off-mesh links as tables.

#include "engine/navmesh/NavMeshAgentParam.h"
#include "engine/navmesh/OffMeshLinkData.h"
#include "engine/studio/AnimationInfo.h"
#include "lua-host/conversions/StudioNavConversions.h"
#include "tests/lua-host/ConversionTestKit.h"

using namespace cocos2d;
using cocostudio::timeline::AnimationInfo;

namespace {

class StudioNavConversions : public ConversionTest {};

// A table is read field by field, and any field that is missing becomes 0. Numbers and numeric
// strings truncate toward zero, so 10.9 gives 10 and -2.5 gives -2. A boolean name reads as "",
// the number 7 reads as "7", and a non-numeric index reads as 0. Input that is not a table answers
// false and leaves the "kept", 5, 6 value untouched.
TEST_F(StudioNavConversions, AnimationInfo) {
    struct Case {
        const char* lua;
        bool answer;
        const char* name;
        int start;
        int end;
    } cases[] = {
        {"{name = 'walk', startIndex = 10.9}", true, "walk", 10, 0},
        {"{name = true, startIndex = '3', endIndex = -2.5}", true, "", 3, -2},
        {"{name = 7, endIndex = 'x'}", true, "7", 0, 0},
        {"'walk'", false, "kept", 5, 6},
        {"nil", false, "kept", 5, 6},
        {nullptr, false, "kept", 5, 6},
    };
    for (const Case& c : cases) {
        AnimationInfo info("kept", 5, 6);
        EXPECT_EQ(c.answer, readLua(c.lua, [&](int i) { return read_animation_info(L, i, &info, "t"); }));
        EXPECT_EQ(c.name, info.name) << (c.lua ? c.lua : "(none)");
        EXPECT_EQ(c.start, info.startIndex) << (c.lua ? c.lua : "(none)");
        EXPECT_EQ(c.end, info.endIndex) << (c.lua ? c.lua : "(none)");
    }
    // The pushed table is rendered with its keys in sorted order, and both indexes come out as
    // integers.
    EXPECT_EQ("{endIndex=20,name=\"run\",startIndex=11}",
              pushed([&] { push_animation_info(L, AnimationInfo("run", 11, 20)); }));
}

// A field absent from the table takes its default rather than the previous value, which is why the
// preset radius 9 becomes 0.6. Two ranges follow the radius: collisionQueryRange is 12 times it
// (0.6 gives 7.2) and pathOptimizationRange is 30 times it (0.6 gives 18).
TEST_F(StudioNavConversions, NavMeshAgentDefaultsFollowTheRadius) {
    NavMeshAgentParam param;
    param.radius = 9;
    EXPECT_TRUE(readLua("{}", [&](int i) { return read_navmesh_agent_param(L, i, &param, "t"); }));
    EXPECT_FLOAT_EQ(0.6f, param.radius);
    EXPECT_FLOAT_EQ(2, param.height);
    EXPECT_FLOAT_EQ(8, param.maxAcceleration);
    EXPECT_FLOAT_EQ(3.5f, param.maxSpeed);
    EXPECT_FLOAT_EQ(7.2f, param.collisionQueryRange);
    EXPECT_FLOAT_EQ(18, param.pathOptimizationRange);
    EXPECT_FLOAT_EQ(2, param.separationWeight);
    EXPECT_EQ(27, param.updateFlags);
    EXPECT_EQ(3, param.obstacleAvoidanceType);
    EXPECT_EQ(0, param.queryFilterType);

    // With radius 1 the derived ranges become 12 and 30.
    EXPECT_TRUE(readLua("{radius = 1}", [&](int i) { return read_navmesh_agent_param(L, i, &param, "t"); }));
    EXPECT_FLOAT_EQ(12, param.collisionQueryRange);
    EXPECT_FLOAT_EQ(30, param.pathOptimizationRange);

    // Numeric strings are accepted, so '2' sets the radius and '7.9' truncates to 7. The flag
    // fields wrap to 8 bits: 300 gives 44 and -1 gives 255. An explicit collisionQueryRange wins
    // over the derived one, while pathOptimizationRange still follows radius 2 and becomes 60.
    EXPECT_TRUE(readLua("{radius = '2', maxSpeed = 'fast', updateFlags = 300, obstacleAvoidanceType = -1,"
                        " queryFilterType = '7.9', collisionQueryRange = 1}",
                        [&](int i) { return read_navmesh_agent_param(L, i, &param, "t"); }));
    EXPECT_FLOAT_EQ(2, param.radius);
    EXPECT_FLOAT_EQ(3.5f, param.maxSpeed) << "a non-numeric value takes the default";
    EXPECT_EQ(44, param.updateFlags);
    EXPECT_EQ(255, param.obstacleAvoidanceType);
    EXPECT_EQ(7, param.queryFilterType);
    EXPECT_FLOAT_EQ(1, param.collisionQueryRange);
    EXPECT_FLOAT_EQ(60, param.pathOptimizationRange);

    param.radius = 5;
    // A plain number and a missing value both answer false and leave the preset radius of 5 alone.
    EXPECT_FALSE(readLua("0.6", [&](int i) { return read_navmesh_agent_param(L, i, &param, "t"); }));
    EXPECT_FALSE(readLua(nullptr, [&](int i) { return read_navmesh_agent_param(L, i, &param, "t"); }));
    EXPECT_FLOAT_EQ(5, param.radius);
}

// Push writes all ten fields. Reading that table back restores radius, updateFlags and
// collisionQueryRange over the reader's own preset radius of 1.
TEST_F(StudioNavConversions, NavMeshAgentPushAndRoundTrip) {
    NavMeshAgentParam param;
    param.radius = 0.5f;
    param.updateFlags = 200;
    param.collisionQueryRange = 6;
    EXPECT_EQ("{collisionQueryRange=6,height=2,maxAcceleration=8,maxSpeed=3.5,obstacleAvoidanceType=3,"
              "pathOptimizationRange=18,queryFilterType=0,radius=0.5,separationWeight=2,updateFlags=200}",
              pushed([&] { push_navmesh_agent_param(L, param); }));
    push_navmesh_agent_param(L, param);
    NavMeshAgentParam back;
    back.radius = 1;
    EXPECT_TRUE(read_navmesh_agent_param(L, -1, &back, "t"));
    lua_pop(L, 1);
    EXPECT_EQ(0.5f, back.radius);
    EXPECT_EQ(param.collisionQueryRange, back.collisionQueryRange);
    EXPECT_EQ(200, back.updateFlags);
}

// Both positions are required and must be tables, and any x, y or z missing from them becomes 0.
// The reader writes the start before checking the end. As a result, a failed read can still leave
// the output partly changed.
TEST_F(StudioNavConversions, OffMeshLinks) {
    OffMeshLinkData link;
    EXPECT_TRUE(readLua("{startPosition = {x = 1}, endPosition = {y = 2}}",
                        [&](int i) { return read_offmesh_link_data(L, i, &link); }));
    EXPECT_EQ(Vec3(1, 0, 0), link.startPosition);
    EXPECT_EQ(Vec3(0, 2, 0), link.endPosition);

    link = OffMeshLinkData();
    EXPECT_FALSE(readLua("{startPosition = {z = 3}}", [&](int i) { return read_offmesh_link_data(L, i, &link); }));
    EXPECT_EQ(Vec3(0, 0, 3), link.startPosition) << "the start may already be written";
    // This fails because startPosition is missing, even though the end table would read as all
    // zeros.
    EXPECT_FALSE(readLua("{endPosition = {}}", [&](int i) { return read_offmesh_link_data(L, i, &link); }));
    EXPECT_FALSE(readLua("{startPosition = {}, endPosition = 'far'}",
                         [&](int i) { return read_offmesh_link_data(L, i, &link); }));
    EXPECT_FALSE(readLua("nil", [&](int i) { return read_offmesh_link_data(L, i, &link); }));
    // A null state answers false before anything on the stack is touched.
    EXPECT_FALSE(read_offmesh_link_data(nullptr, 1, &link));

    OffMeshLinkData original;
    original.startPosition = Vec3(1, 2, 3);
    original.endPosition = Vec3(-4, 5.5f, 6);
    EXPECT_EQ("{endPosition={x=-4,y=5.5,z=6},startPosition={x=1,y=2,z=3}}",
              pushed([&] { push_offmesh_link_data(L, original); }));
    push_offmesh_link_data(L, original);
    OffMeshLinkData back;
    EXPECT_TRUE(read_offmesh_link_data(L, -1, &back));
    lua_pop(L, 1);
    EXPECT_EQ(original.startPosition, back.startPosition);
    EXPECT_EQ(original.endPosition, back.endPosition);
}

// Every pusher called with a null state pushes nothing, so the stack height stays where it was.
TEST_F(StudioNavConversions, NullStatePushesNothing) {
    const int before = lua_gettop(L);
    push_animation_info(nullptr, AnimationInfo());
    push_navmesh_agent_param(nullptr, NavMeshAgentParam());
    push_offmesh_link_data(nullptr, OffMeshLinkData());
    EXPECT_EQ(before, lua_gettop(L));
}

} // namespace
