/*
 * Gives scripts the engine's immediate drawing functions: each one checks its argument kinds,
 * reads points and colours from tables at fixed positions, and calls the matching DrawPrimitives
 * function. An unreadable point or colour table skips the draw without an error, while a counted
 * point list raises on an element that is not a table. The circle functions take two trailing
 * scale numbers that default to 1. Every function is wrapped in guarded and listed in one table,
 * which add_draw_primitives_functions registers.
 */
#include "manual/opengl/OpenGlBindings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <lua.h>

#include "engine/renderer/DrawPrimitives.h"
#include "lua-host/binding/ArgumentErrors.h"
#include "lua-host/binding/ExceptionGuard.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "manual/PointArrayArgument.h"
#include "manual/opengl/GlArguments.h"

using namespace cocos2d;
using cocos2d::binding::function_name;
using cocos2d::binding::guarded;

namespace opengl_binding {

namespace {

// One-letter names for the argument kinds that check_arguments compares, position by position.
constexpr Arg T = Arg::Table;
constexpr Arg N = Arg::Number;
constexpr Arg B = Arg::Boolean;

// A point or colour table; false (nothing drawn, no error) when it cannot be read.
bool point_at(lua_State* L, int index, Vec2* point) {
    return read_vec2(L, index, point, function_name(L));
}

float float_at(lua_State* L, int index) {
    return GlValue<GLfloat>::convert(L, index);
}
unsigned int unsigned_at(lua_State* L, int index) {
    return GlValue<GLuint>::convert(L, index);
}
// A colour component: the number truncated, its low 8 bits.
unsigned char byte_at(lua_State* L, int index) {
    // For example, 300.7 truncates to 300, whose low 8 bits give 44.
    return lua_conversion::truncate_to_uint8(lua_tonumber(L, index));
}

// Elements 1..n of the list at 1, n at 2, whatever the list's length. A count beyond what one call
// may read (each point is kept and drawn as one vertex), or an element that is not a table (a
// missing one included), raises the function's error; the points are kept as they are read, so a
// short list reserves no more than it holds.
std::vector<Vec2> counted_points(lua_State* L) {
    const unsigned int count = unsigned_at(L, 2);
    // The bound is checked before any element is read, with each point counted as sizeof(Vec2)
    // bytes.
    check_count_bound(L, 2, count, sizeof(Vec2));
    std::vector<Vec2> points;
    read_elements(L, 1, count, [&](std::uint64_t) {
        // The element being read sits on top of the stack while the callback runs.
        if (!lua_istable(L, -1))
            raise_argument_error(L, -1, "table");
        Vec2 point;
        // The element is already known to be a table here, so the read's result is not looked at.
        read_vec2(L, -1, &point, function_name(L));
        points.push_back(point);
        return true;
    });
    return points;
}

// The whole list at 1 as points; false when an element is not a table.
bool listed_points(lua_State* L, std::vector<Vec2>* points) {
    PointArrayArgument read;
    if (!read.read(L, 1, function_name(L)))
        return false;
    // The points are copied out because the spline functions take a std::vector.
    points->assign(read.array.get(), read.array.get() + read.count);
    return true;
}

int lua_drawPoint(lua_State* L) {
    check_arguments(L, {T});
    Vec2 point;
    if (point_at(L, 1, &point))
        DrawPrimitives::drawPoint(point);
    return 0;
}

int lua_drawPoints(lua_State* L) {
    check_arguments(L, {T, N});
    const std::vector<Vec2> points = counted_points(L);
    // A count of 0 still calls drawPoints, with no points.
    DrawPrimitives::drawPoints(points.data(), static_cast<unsigned int>(points.size()));
    return 0;
}

// Two points at 1 and 2, then `draw` with them.
template <void (*Draw)(const Vec2&, const Vec2&)>
int two_points(lua_State* L) {
    check_arguments(L, {T, T});
    Vec2 origin, destination;
    // The second point is read only once the first one was; if either fails, nothing is drawn.
    if (point_at(L, 1, &origin) && point_at(L, 2, &destination))
        Draw(origin, destination);
    return 0;
}

int lua_drawSolidRect(lua_State* L) {
    check_arguments(L, {T, T, T});
    Vec2 origin, destination;
    Color4F color;
    // All three tables must be read; the colour at 3 is a Color4F.
    if (point_at(L, 1, &origin) && point_at(L, 2, &destination) && read_color4f(L, 3, &color, function_name(L)))
        DrawPrimitives::drawSolidRect(origin, destination, color);
    return 0;
}

int lua_drawPoly(lua_State* L) {
    check_arguments(L, {T, N, B});
    const std::vector<Vec2> points = counted_points(L);
    // The boolean at 3 is drawPoly's flag for closing the polygon.
    DrawPrimitives::drawPoly(points.data(), static_cast<unsigned int>(points.size()), lua_toboolean(L, 3) != 0);
    return 0;
}

int lua_drawSolidPoly(lua_State* L) {
    check_arguments(L, {T, N, T});
    const std::vector<Vec2> points = counted_points(L);
    Color4F color;
    // Unlike drawPoly, an empty list draws nothing here and its colour is not read.
    if (!points.empty() && read_color4f(L, 3, &color, function_name(L)))
        DrawPrimitives::drawSolidPoly(points.data(), static_cast<unsigned int>(points.size()), color);
    return 0;
}

// Checks `required` arguments of `kinds`, then up to two optional scale numbers after them;
// answers (scale x, scale y), 1 for each left out.
Vec2 optional_scales(lua_State* L, const Arg* kinds, int required) {
    // With 5 required, 5 or fewer arguments check 5 positions, 6 arguments check 6, and 9 are
    // clamped to 7, so extra arguments past the scales are never checked.
    const int given = std::clamp(lua_gettop(L), required, required + 2);
    check_arguments(L, kinds, given);
    // For example, drawSolidCircle given five arguments scales x by the fifth and y by 1.
    return Vec2(given > required ? float_at(L, required + 1) : 1.0f,
                given > required + 1 ? float_at(L, required + 2) : 1.0f);
}

int lua_drawCircle(lua_State* L) {
    // Centre, radius, angle, segment count and line-to-centre flag, then the optional x and y
    // scales.
    static constexpr Arg kinds[] = {T, N, N, N, B, N, N};
    const Vec2 scale = optional_scales(L, kinds, 5);
    Vec2 center;
    if (point_at(L, 1, &center))
        DrawPrimitives::drawCircle(center, float_at(L, 2), float_at(L, 3), unsigned_at(L, 4), lua_toboolean(L, 5) != 0,
                                   scale.x, scale.y);
    return 0;
}

int lua_drawSolidCircle(lua_State* L) {
    // The same as drawCircle, without the line-to-centre flag.
    static constexpr Arg kinds[] = {T, N, N, N, N, N};
    const Vec2 scale = optional_scales(L, kinds, 4);
    Vec2 center;
    if (point_at(L, 1, &center))
        DrawPrimitives::drawSolidCircle(center, float_at(L, 2), float_at(L, 3), unsigned_at(L, 4), scale.x, scale.y);
    return 0;
}

int lua_drawQuadBezier(lua_State* L) {
    check_arguments(L, {T, T, T, N});
    Vec2 origin, control, destination;
    // The number at 4 is the segment count of the curve.
    if (point_at(L, 1, &origin) && point_at(L, 2, &control) && point_at(L, 3, &destination))
        DrawPrimitives::drawQuadBezier(origin, control, destination, unsigned_at(L, 4));
    return 0;
}

int lua_drawCubicBezier(lua_State* L) {
    check_arguments(L, {T, T, T, T, N});
    Vec2 origin, control1, control2, destination;
    // Here the segment count is the fifth argument.
    if (point_at(L, 1, &origin) && point_at(L, 2, &control1) && point_at(L, 3, &control2) &&
        point_at(L, 4, &destination))
        DrawPrimitives::drawCubicBezier(origin, control1, control2, destination, unsigned_at(L, 5));
    return 0;
}

int lua_drawCatmullRom(lua_State* L) {
    check_arguments(L, {T, N});
    std::vector<Vec2> points;
    // The list's own length sets the points here; the number at 2 is the segment count.
    if (listed_points(L, &points))
        DrawPrimitives::drawCatmullRom(points, unsigned_at(L, 2));
    return 0;
}

int lua_drawCardinalSpline(lua_State* L) {
    check_arguments(L, {T, N, N});
    std::vector<Vec2> points;
    // The number at 2 is the tension and the number at 3 the segment count.
    if (listed_points(L, &points))
        DrawPrimitives::drawCardinalSpline(points, float_at(L, 2), unsigned_at(L, 3));
    return 0;
}

int lua_drawColor4B(lua_State* L) {
    check_arguments(L, {N, N, N, N});
    // Components wrap rather than clamp: 256 becomes 0 and 257 becomes 1.
    DrawPrimitives::setDrawColor4B(byte_at(L, 1), byte_at(L, 2), byte_at(L, 3), byte_at(L, 4));
    return 0;
}

int lua_drawColor4F(lua_State* L) {
    check_arguments(L, {N, N, N, N});
    // The four floats pass through unclamped.
    DrawPrimitives::setDrawColor4F(float_at(L, 1), float_at(L, 2), float_at(L, 3), float_at(L, 4));
    return 0;
}

int lua_setPointSize(lua_State* L) {
    check_arguments(L, {N});
    DrawPrimitives::setPointSize(float_at(L, 1));
    return 0;
}

// Each row pairs a function with two names; only drawPoly's second name, ccDrawPoly, differs from
// its first.
const NamedRow kFunctions[] = {
    {"drawPoint", "drawPoint", guarded<lua_drawPoint>},
    {"drawPoints", "drawPoints", guarded<lua_drawPoints>},
    {"drawLine", "drawLine", guarded<two_points<DrawPrimitives::drawLine>>},
    {"drawRect", "drawRect", guarded<two_points<DrawPrimitives::drawRect>>},
    {"drawSolidRect", "drawSolidRect", guarded<lua_drawSolidRect>},
    {"drawPoly", "ccDrawPoly", guarded<lua_drawPoly>},
    {"drawSolidPoly", "drawSolidPoly", guarded<lua_drawSolidPoly>},
    {"drawCircle", "drawCircle", guarded<lua_drawCircle>},
    {"drawSolidCircle", "drawSolidCircle", guarded<lua_drawSolidCircle>},
    {"drawQuadBezier", "drawQuadBezier", guarded<lua_drawQuadBezier>},
    {"drawCubicBezier", "drawCubicBezier", guarded<lua_drawCubicBezier>},
    {"drawCatmullRom", "drawCatmullRom", guarded<lua_drawCatmullRom>},
    {"drawCardinalSpline", "drawCardinalSpline", guarded<lua_drawCardinalSpline>},
    {"drawColor4B", "drawColor4B", guarded<lua_drawColor4B>},
    {"drawColor4F", "drawColor4F", guarded<lua_drawColor4F>},
    {"setPointSize", "setPointSize", guarded<lua_setPointSize>},
};

} // namespace

void add_draw_primitives_functions(lua_State* L) {
    add_named_functions(L, kFunctions);
}

} // namespace opengl_binding
