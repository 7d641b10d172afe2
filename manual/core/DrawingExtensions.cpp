#include "manual/core/DrawingExtensions.h"

#include <memory>
#include <vector>

#include "engine/2d/ActionCardinalSpline.h"
#include "engine/2d/AtlasNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/MotionStreak.h"
#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/math/VertexTypes.h"
#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/GeometryConversions.h"
#include "manual/CountedTable.h"
#include "manual/core/BlendFuncExtension.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// Elements 1..count of the point table at `index`, each an {x, y} table, whatever the table's
// length; false (nothing drawn) when the value is no table, or an element is missing or no table.
// The points are kept as they are read, so a short table reserves no more than it holds.
bool read_point_list(lua_State* L, int index, std::uint32_t count, std::vector<Vec2>* out) {
    if (!lua_istable(L, index))
        return false;
    return read_elements(L, index, count, [&](std::uint64_t) {
        Vec2 point;
        if (!lua_istable(L, -1) || !read_vec2(L, -1, &point, ""))
            return false;
        out->push_back(point);
        return true;
    });
}

// The rest of a point-count call after the points: answers whether it drew.
using PointDraw = bool (*)(lua_State* L, DrawNode* node, const std::vector<Vec2>& points);

// What a point costs a call: the point as read, and the vertices the node makes of it.
constexpr std::uint64_t point_bytes(int vertices) {
    return sizeof(Vec2) + std::uint64_t(vertices) * sizeof(V3F_C4B_T2F);
}

// node:<draw>(points, count, ...), where the node makes `Vertices` vertices of each point: a count
// of 0, one that does not read, or one past what a call may build is reported as a wrong argument
// count naming the refused count, before any point is read; a point or another argument that does
// not read draws nothing.
template <PointDraw Draw, const CountText& Text, int Expected, int Vertices>
int point_count_draw(lua_State* L) {
    DrawNode* node = receiver<DrawNode>(L);
    std::uint32_t count = 0;
    constexpr std::uint64_t limit = counted_call_limit(point_bytes(Vertices));
    if (!read_uint32(L, 3, &count, function_name(L)) || count == 0 || count > limit)
        return raise_refused_count(L, Text, function_name(L), argument_count(L), Expected, 3, limit, "points");
    std::vector<Vec2> points;
    if (read_point_list(L, 2, count, &points))
        Draw(L, node, points);
    return 0;
}

unsigned int point_count(const std::vector<Vec2>& points) {
    return static_cast<unsigned int>(points.size());
}

// (points, count, fill colour, border width, border colour); only a colour that does not read
// draws nothing, a width that is no number is 0.
bool draw_polygon(lua_State* L, DrawNode* node, const std::vector<Vec2>& points) {
    Color4F fill, border;
    if (!read_color4f(L, 4, &fill, "") || !read_color4f(L, 6, &border, ""))
        return false;
    const float width = plain_argument<float>(L, 5);
    node->drawPolygon(points.data(), int(points.size()), fill, width, border);
    return true;
}

// (points, count, colour)
bool draw_solid_poly(lua_State* L, DrawNode* node, const std::vector<Vec2>& points) {
    Color4F colour;
    if (!read_color4f(L, 4, &colour, ""))
        return false;
    node->drawSolidPoly(points.data(), point_count(points), colour);
    return true;
}

// (points, count, closed, colour)
bool draw_poly(lua_State* L, DrawNode* node, const std::vector<Vec2>& points) {
    bool closed = false;
    Color4F colour;
    if (!read_bool(L, 4, &closed, "") || !read_color4f(L, 5, &colour, ""))
        return false;
    node->drawPoly(points.data(), point_count(points), closed, colour);
    return true;
}

// (points, count, colour) or (points, count, point size, colour); a size that is no number is 0.
bool draw_points(lua_State* L, DrawNode* node, const std::vector<Vec2>& points) {
    Color4F colour;
    if (argument_count(L) == 3) {
        if (!read_color4f(L, 4, &colour, ""))
            return false;
        node->drawPoints(points.data(), point_count(points), colour);
        return true;
    }
    if (!read_color4f(L, 5, &colour, ""))
        return false;
    node->drawPoints(points.data(), point_count(points), plain_argument<float>(L, 4), colour);
    return true;
}

// The control points of the point table at argument 1 as a spline's points; null when the table
// does not read.
PointArray* read_spline_points(lua_State* L) {
    Vec2* read = nullptr;
    int count = 0;
    if (!read_point_array(L, 2, &read, &count, function_name(L)))
        return nullptr;
    const std::unique_ptr<Vec2[]> points(read);
    PointArray* array = PointArray::create(count);
    for (int i = 0; array && i < count; ++i)
        array->addControlPoint(points[i]);
    return array;
}

// node:drawCardinalSpline(points, tension, segments, colour)
int drawCardinalSpline(lua_State* L) {
    DrawNode* node = receiver<DrawNode>(L);
    PointArray* points = read_spline_points(L);
    double tension = 0;
    std::uint32_t segments = 0;
    Color4F colour;
    if (points && read_number(L, 3, &tension, "") && read_uint32(L, 4, &segments, "") &&
        read_color4f(L, 5, &colour, ""))
        node->drawCardinalSpline(points, lua_conversion::round_to_float(tension), segments, colour);
    return 0;
}

// node:drawCatmullRom(points, segments, colour)
int drawCatmullRom(lua_State* L) {
    DrawNode* node = receiver<DrawNode>(L);
    PointArray* points = read_spline_points(L);
    std::uint32_t segments = 0;
    Color4F colour;
    if (points && read_uint32(L, 3, &segments, "") && read_color4f(L, 4, &colour, ""))
        node->drawCatmullRom(points, segments, colour);
    return 0;
}

const FunctionRow drawNodeRows[] = {
    // Vertices a point becomes: a fan triangle and a border quad; a fan triangle; a line's quad; a square.
    {"drawPolygon", counted<5, point_count_draw<draw_polygon, kCountA, 5, 9>>},
    {"drawSolidPoly", counted<3, point_count_draw<draw_solid_poly, kCountB, 3, 3>, kCountB>},
    {"drawPoly", counted<4, point_count_draw<draw_poly, kCountB, 4, 6>, kCountB>},
    {"drawPoints", counted_between<3, 4, point_count_draw<draw_points, kCountB, 3, 6>, kCountB>},
    {"drawCardinalSpline", counted<4, drawCardinalSpline, kCountB>},
    {"drawCatmullRom", counted<3, drawCatmullRom, kCountB>},
    blend_func_row<DrawNode>,
};

template <class C>
void extend_blend_func(lua_State* L, const char* luaType) {
    const FunctionRow rows[] = {blend_func_row<C>};
    extend_class(L, luaType, rows);
}

} // namespace

void extend_DrawNode(lua_State* L) {
    extend_class(L, "cc.DrawNode", drawNodeRows);
}

void extend_LayerColor(lua_State* L) {
    extend_blend_func<LayerColor>(L, "cc.LayerColor");
}

void extend_ParticleSystem(lua_State* L) {
    extend_blend_func<ParticleSystem>(L, "cc.ParticleSystem");
}

void extend_MotionStreak(lua_State* L) {
    extend_blend_func<MotionStreak>(L, "cc.MotionStreak");
}

void extend_AtlasNode(lua_State* L) {
    extend_blend_func<AtlasNode>(L, "cc.AtlasNode");
}

void extend_ParticleBatchNode(lua_State* L) {
    extend_blend_func<ParticleBatchNode>(L, "cc.ParticleBatchNode");
}
