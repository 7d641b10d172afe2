// Physics functions that take or answer arrays of points.

#include <lua.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShapeEdge.h"
#include "engine/physics/PhysicsShapeSolid.h"
#include "engine/physics/PhysicsWorld.h"
#include "lua-host/BindingKit.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/PhysicsRecordConversions.h"
#include "manual/PointArrayArgument.h"
#include "manual/core/ClassExtension.h"
#include "manual/physics/PhysicsBindingParts.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Names a call that got no points in the engine log.
void report_missing_points(const char* bindingName, int line) {
    log("lua: ERROR: File %s: Line: %d, Function: %s", __FILE__, line, bindingName);
    log("Invalid Native Object");
}

// Reads the points at `index`; an array that ends up without points is reported.
bool read_points(lua_State* L, int index, PointArrayArgument* out, const char* bindingName) {
    const bool ok = out->read(L, index, function_name(L));
    if (out->count == 0)
        report_missing_points(bindingName, __LINE__);
    return ok;
}

// The last argument of a point-array factory: an offset, or a border width.
bool read_last(lua_State* L, int index, Vec2* out) {
    return read_vec2(L, index, out, function_name(L));
}

bool read_last(lua_State* L, int index, float* out) {
    if (!lua_isnumber(L, index))
        return false;
    *out = lua_conversion::round_to_float(lua_tonumber(L, index));
    return true;
}

// The shape factories' count error names them by "create" alone.
constexpr CountText kShapeFactoryCount{"%s has", "\n ", true};

// Class:<factory>(points [, material [, offset or border]]) -> the body or shape, or nil.
// Bodies default to the body material, shapes to the shape material; the offset to zero and
// the border to 1.
template <class Made, class Last, Made* (*Factory)(const Vec2*, int, const PhysicsMaterial&, Last),
          const char* BindingName, const CountText& Text = kCountC>
int point_factory(lua_State* L) {
    const int count = check_count(L, 1, 3, 2, function_name(L), Text);
    using LastValue = std::decay_t<Last>;
    PointArrayArgument points;
    PhysicsMaterial material =
        std::is_same_v<Made, PhysicsBody> ? PHYSICSBODY_MATERIAL_DEFAULT : PHYSICSSHAPE_MATERIAL_DEFAULT;
    LastValue last{};
    if constexpr (std::is_same_v<LastValue, float>)
        last = 1.0f;
    if (!read_points(L, 2, &points, BindingName) || (count >= 2 && !read_physics_material(L, 3, &material, "")) ||
        (count >= 3 && !read_last(L, 4, &last)))
        return 0;
    push_value(L, Factory(points.array.get(), points.count, material, last));
    return 1;
}

constexpr char kBodyPolygon[] = "lua_cocos2dx_physics_PhysicsBody_createPolygon";
constexpr char kBodyEdgeChain[] = "lua_cocos2dx_physics_PhysicsBody_createEdgeChain";
constexpr char kBodyEdgePolygon[] = "lua_cocos2dx_physics_PhysicsBody_createEdgePolygon";
constexpr char kPolygon[] = "lua_cocos2dx_physics_PhysicsShapePolygon_create";
constexpr char kEdgePolygon[] = "lua_cocos2dx_physics_PhysicsShapeEdgePolygon_create";
constexpr char kEdgeChain[] = "lua_cocos2dx_physics_PhysicsShapeEdgeChain_create";
constexpr char kArea[] = "lua_cocos2dx_physics_PhysicsShapePolygon_calculateArea";
constexpr char kMoment[] = "lua_cocos2dx_physics_PhysicsShapePolygon_calculateMoment";
constexpr char kCenter[] = "lua_cocos2dx_physics_PhysicsShape_getPolyonCenter";
constexpr char kRecenter[] = "lua_cocos2dx_physics_PhysicsShape_recenterPoints";

// shape:getPoints() -> the shape's points
template <class Shape>
int shape_getPoints(lua_State* L) {
    check_count(L, 0, function_name(L), kCountB);
    const Shape* self = receiver<Shape>(L);
    std::vector<Vec2> points(static_cast<size_t>(self->getPointsCount()));
    const int written = self->getPoints(points.data(), static_cast<int>(points.size()));
    push_point_array(L, points.data(), written);
    return 1;
}

// body:getJoints() -> the body's joints. Each push may run the script (a finalizer at an
// allocation), which may add joints to the body or delete them: the pushes go through a copy of
// the list, and each joint in it lives until the last is pushed (its bodies held, and each world
// it is in busy, so a body's removal deletes no joint before then).
int body_getJoints(lua_State* L) {
    check_count(L, 0, function_name(L), kCountB);
    const PhysicsBody* self = receiver<PhysicsBody>(L);
    std::vector<PhysicsJoint*> joints = self->getJoints();
    joints.erase(std::remove(joints.begin(), joints.end(), nullptr), joints.end());
    std::vector<std::unique_ptr<PhysicsWorld::Operation>> busyWorlds;
    for (PhysicsJoint* joint : joints) {
        hold_for_call(joint);
        if (PhysicsWorld* world = joint->getWorld())
            busyWorlds.push_back(std::make_unique<PhysicsWorld::Operation>(*world));
    }
    lua_newtable(L);
    int next = 1;
    for (PhysicsJoint* joint : joints) {
        push_value(L, joint);
        lua_rawseti(L, -2, next++);
    }
    return 1;
}

// cc.PhysicsShapePolygon:calculateArea(points) -> number, cc.PhysicsShape:getPolyonCenter(points)
// -> {x, y}: what the engine computes of the points.
template <class Result, Result (*Compute)(const Vec2*, int), const char* BindingName>
int points_measure(lua_State* L) {
    check_count(L, 1, function_name(L), kCountC);
    PointArrayArgument points;
    if (!read_points(L, 2, &points, BindingName))
        return 0;
    push_value(L, Compute(points.array.get(), points.count));
    return 1;
}

// cc.PhysicsShapePolygon:calculateMoment(mass, points) -> number; a mass that is no number is 0.
int polygon_calculateMoment(lua_State* L) {
    check_count(L, 2, function_name(L), kCountC);
    const float mass = plain_argument<float>(L, 2);
    PointArrayArgument points;
    if (!read_points(L, 3, &points, kMoment))
        return 0;
    lua_pushnumber(L, PhysicsShapePolygon::calculateMoment(mass, points.array.get(), points.count, Vec2::ZERO));
    return 1;
}

// cc.PhysicsShape:recenterPoints(points [, centre]) -> the points moved to the centre
int shape_recenterPoints(lua_State* L) {
    const int count = check_count(L, 1, 2, 2, function_name(L), kCountC);
    PointArrayArgument points;
    Vec2 centre = Vec2::ZERO;
    if (!read_points(L, 2, &points, kRecenter) || (count == 2 && !read_vec2(L, 3, &centre, function_name(L))))
        return 0;
    PhysicsShape::recenterPoints(points.array.get(), points.count, centre);
    push_point_array(L, points.array.get(), points.count);
    return 1;
}

const FunctionRow bodyRows[] = {
    {"createPolygon", guarded<point_factory<PhysicsBody, const Vec2&, PhysicsBody::createPolygon, kBodyPolygon>>},
    {"createEdgeChain", guarded<point_factory<PhysicsBody, float, PhysicsBody::createEdgeChain, kBodyEdgeChain>>},
    {"createEdgePolygon", guarded<point_factory<PhysicsBody, float, PhysicsBody::createEdgePolygon, kBodyEdgePolygon>>},
    {"getJoints", guarded<body_getJoints>},
};
const FunctionRow shapeRows[] = {
    {"recenterPoints", guarded<shape_recenterPoints>},
    {"getPolyonCenter", guarded<points_measure<Vec2, PhysicsShape::getPolyonCenter, kCenter>>},
};
const FunctionRow boxRows[] = {{"getPoints", guarded<shape_getPoints<PhysicsShapeBox>>}};
const FunctionRow edgeBoxRows[] = {{"getPoints", guarded<shape_getPoints<PhysicsShapeEdgeBox>>}};
const FunctionRow polygonRows[] = {
    {"getPoints", guarded<shape_getPoints<PhysicsShapePolygon>>},
    {"create",
     guarded<
         point_factory<PhysicsShapePolygon, const Vec2&, PhysicsShapePolygon::create, kPolygon, kShapeFactoryCount>>},
    {"calculateArea", guarded<points_measure<float, PhysicsShapePolygon::calculateArea, kArea>>},
    {"calculateMoment", guarded<polygon_calculateMoment>},
};
const FunctionRow edgePolygonRows[] = {
    {"getPoints", guarded<shape_getPoints<PhysicsShapeEdgePolygon>>},
    {"create", guarded<point_factory<PhysicsShapeEdgePolygon, float, PhysicsShapeEdgePolygon::create, kEdgePolygon,
                                     kShapeFactoryCount>>},
};
const FunctionRow edgeChainRows[] = {
    {"getPoints", guarded<shape_getPoints<PhysicsShapeEdgeChain>>},
    {"create",
     guarded<
         point_factory<PhysicsShapeEdgeChain, float, PhysicsShapeEdgeChain::create, kEdgeChain, kShapeFactoryCount>>},
};

} // namespace

void add_physics_point_functions(lua_State* L) {
    extend_class(L, "cc.PhysicsBody", bodyRows);
    extend_class(L, "cc.PhysicsShape", shapeRows);
    extend_class(L, "cc.PhysicsShapeBox", boxRows);
    extend_class(L, "cc.PhysicsShapeEdgeBox", edgeBoxRows);
    extend_class(L, "cc.PhysicsShapePolygon", polygonRows);
    extend_class(L, "cc.PhysicsShapeEdgePolygon", edgePolygonRows);
    extend_class(L, "cc.PhysicsShapeEdgeChain", edgeChainRows);
}
