// The curve actions of the action extensions: Bézier paths and splines built from point tables.

#include <memory>

#include "engine/2d/ActionBezier.h"
#include "engine/2d/ActionCardinalSpline.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "manual/PointArrayArgument.h"
#include "manual/core/ActionExtensions.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Class:create(duration, points): the first three points are the two control points and the end.
template <class Bezier>
int bezier_create(lua_State* L) {
    double duration = 0;
    PointArrayArgument points;
    // Reading stops at the first argument that fails; a table of fewer than three points also
    // returns nothing, and points past the third are ignored.
    if (!read_number(L, 2, &duration, function_name(L)) || !points.read(L, 3, function_name(L)) || points.count < 3)
        return 0;
    ccBezierConfig config;
    config.controlPoint_1 = points.array[0];
    config.controlPoint_2 = points.array[1];
    config.endPosition = points.array[2];
    Bezier* action = Bezier::create(static_cast<float>(duration), config);
    // A null action is reported as a wrong argument count expecting 2.
    if (!action)
        return raise_count(L, kCountA, function_name(L), argument_count(L), 2);
    push_value(L, action);
    return 1;
}

// Class:create(duration, points [, tension]): `Expected` arguments, the tension last when
// the spline takes one.
template <int Expected, class Make>
int spline_create(lua_State* L, Make make) {
    double duration = 0;
    // Tension stays 0 when Expected is 2, and the Catmull-Rom lambdas drop it.
    double tension = 0;
    PointArrayArgument points;
    if (!read_number(L, 2, &duration, function_name(L)) || !points.read(L, 3, function_name(L)) ||
        (Expected == 3 && !read_number(L, 4, &tension, function_name(L))))
        return 0;
    // An empty point table is refused as a count error; for example, CardinalSplineBy:create(1,
    // {}, 0) reports 3 arguments expected.
    if (points.count <= 0)
        return raise_count(L, kCountA, function_name(L), argument_count(L), Expected);
    // The capacity is the point count, and a null array returns nothing.
    PointArray* array = PointArray::create(points.count);
    if (!array)
        return 0;
    for (int i = 0; i < points.count; ++i)
        array->addControlPoint(points.array[i]);
    auto* action = make(static_cast<float>(duration), array, static_cast<float>(tension));
    if (!action)
        return raise_count(L, kCountA, function_name(L), argument_count(L), Expected);
    push_value(L, action);
    return 1;
}

int cardinalSplineBy_create(lua_State* L) {
    // This is the only spline here that reads a tension, so it expects three arguments.
    return spline_create<3>(L, [](float d, PointArray* p, float t) { return CardinalSplineBy::create(d, p, t); });
}

// One wrapper serves CatmullRomBy and CatmullRomTo, which differ only in the class created.
template <class CatmullRom>
int catmullRom_create(lua_State* L) {
    return spline_create<2>(L, [](float d, PointArray* p, float) { return CatmullRom::create(d, p); });
}

// Each count matches the script's arguments after the class: duration and points, plus the tension
// for the cardinal spline.
const FunctionRow bezierByRows[] = {{"create", counted<2, bezier_create<BezierBy>>}};
const FunctionRow bezierToRows[] = {{"create", counted<2, bezier_create<BezierTo>>}};
const FunctionRow cardinalSplineByRows[] = {{"create", counted<3, cardinalSplineBy_create>}};
const FunctionRow catmullRomByRows[] = {{"create", counted<2, catmullRom_create<CatmullRomBy>>}};
const FunctionRow catmullRomToRows[] = {{"create", counted<2, catmullRom_create<CatmullRomTo>>}};

} // namespace

// Each extend function adds create only when the generated module registered that class.
void extend_BezierBy(lua_State* L) {
    extend_class(L, "cc.BezierBy", bezierByRows);
}

void extend_BezierTo(lua_State* L) {
    extend_class(L, "cc.BezierTo", bezierToRows);
}

void extend_CardinalSplineBy(lua_State* L) {
    extend_class(L, "cc.CardinalSplineBy", cardinalSplineByRows);
}

void extend_CatmullRomBy(lua_State* L) {
    extend_class(L, "cc.CatmullRomBy", catmullRomByRows);
}

void extend_CatmullRomTo(lua_State* L) {
    extend_class(L, "cc.CatmullRomTo", catmullRomToRows);
}
