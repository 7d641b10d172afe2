/*
 * Turns each draw call into triangles appended to _shapes in node space. Lines and segments become
 * quads across their direction, circles and dots become fans around the centre, polygons become
 * fans from their first point, and splines are sampled into points joined by lines. Nothing
 * reaches the renderer until draw copies the shapes into _frame, scales their alpha by the
 * displayed opacity and submits them as one triangles command.
 */
#include "engine/2d/DrawNode.h"

#include "engine/2d/ActionCardinalSpline.h"
#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

// A dot is a fan of 32 triangles around its centre.
const unsigned int kDotSegments = 32;

V3F_C4B_T2F vertex(const Vec2& p, const Color4B& color) {
    // Texture coordinates stay zero because draw gives the command no texture.
    return V3F_C4B_T2F{Vec3(p.x, p.y, 0.0f), color, Tex2F()};
}

// Unit normal to the left of the direction a -> b (zero for a point).
Vec2 leftNormal(const Vec2& a, const Vec2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero length gives a zero normal, so a segment from a point to itself adds a flat quad
    // instead of dividing by zero; for a (0,0) and b (10,0) the result is (0,1).
    return length > 0.0f ? Vec2(-dy / length, dx / length) : Vec2::ZERO;
}

} // namespace

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    const Color4B byteColor(color);
    _shapes.push_back(vertex(a, byteColor));
    _shapes.push_back(vertex(b, byteColor));
    _shapes.push_back(vertex(c, byteColor));
}

// Corners a, b, c, d in order around the quad.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    addTriangle(a, b, c, color);
    // The quad is split along the diagonal a-c, so corners out of order around the quad give two
    // overlapping triangles.
    addTriangle(a, c, d, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    drawSolidCircle(pos, radius, 0.0f, kDotSegments, color);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Radius 0.5 makes the quad one point wide.
    drawSegment(origin, destination, 0.5f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    const Vec2 n = leftNormal(from, to) * radius;
    // From (0,0) to (10,0) with radius 2, n is (0,2), which gives corners (0,-2), (10,-2), (10,2)
    // and (0,2).
    addQuad(from - n, to - n, to + n, from + n, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The other two corners are derived from the given pair, so any two opposite corners keep the
    // corners in order around the rectangle.
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    // Fewer than 3 segments enclose no area, and 0 would divide by zero in step.
    segments = std::max(segments, 3u);
    const float step = 2.0f * float(M_PI) / float(segments);
    auto rim = [&](unsigned int i) {
        const float a = angle + step * float(i);
        return Vec2(center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY);
    };
    // rim(segments) is rim(0) turned a full circle, which closes the fan; 4 segments give step π/2
    // and triangles from 0° to 90° through 270° to 360°.
    for (unsigned int i = 0; i < segments; ++i)
        addTriangle(center, rim(i), rim(i + 1), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color) {
    if (!points)
        return;
    // A fan from the first point: 5 points give (0,1,2), (0,2,3) and (0,3,4), while fewer than 3
    // add nothing.
    for (unsigned int i = 1; i + 1 < count; ++i)
        addTriangle(points[0], points[i], points[i + 1], color);
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 2)
        return;
    // The fill is appended first, so the border quads that follow are drawn over its edge.
    drawSolidPoly(points, unsigned(count), fillColor);
    if (borderWidth <= 0.0f)
        return;
    for (int i = 0; i < count; ++i) {
        const Vec2& a = points[i];
        // The modulo joins the last point back to the first, so the border is always closed.
        const Vec2& b = points[(i + 1) % count];
        const Vec2 n = leftNormal(a, b) * borderWidth;
        // Lengthened by the width at both ends so neighbouring edges meet at the corners.
        const Vec2 along = Vec2(n.y, -n.x);
        // For edge (0,0) to (10,0) with width 1, the corners are (-1,-1), (11,-1), (11,1) and
        // (-1,1).
        addQuad(a - along - n, b + along - n, b + along + n, a - along + n, borderColor);
    }
}

void DrawNode::drawPoly(const Vec2* points, unsigned int count, bool closePolygon, const Color4F& color) {
    if (!points || count < 2)
        return;
    for (unsigned int i = 0; i + 1 < count; ++i)
        drawLine(points[i], points[i + 1], color);
    // The closing line needs 3 or more points; with 2 it would repeat the only line.
    if (closePolygon && count > 2)
        drawLine(points[count - 1], points[0], color);
}

void DrawNode::drawPoints(const Vec2* points, unsigned int count, const Color4F& color) {
    drawPoints(points, count, 1.0f, color);
}

void DrawNode::drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color) {
    // The negated test also rejects a NaN size, since NaN compares false.
    if (!points || !(pointSize > 0.0f))
        return;
    const float half = pointSize / 2.0f;
    for (unsigned int i = 0; i < count; ++i)
        drawSolidRect(points[i] - Vec2(half, half), points[i] + Vec2(half, half), color);
}

void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    if (!config || config->count() < 1 || segments == 0)
        return;
    // The cap bounds the sample buffer at kMaxSplineSegments + 1 points.
    segments = std::min(segments, kMaxSplineSegments);
    const ssize_t last = config->count() - 1;
    std::vector<Vec2> line(segments + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        // Which pair of control points the step falls between, and how far along it.
        const float along = float(i) / float(segments) * float(last);
        // With 4 control points (last 3) and 6 segments, i 3 gives along 1.5, p 1 and t 0.5, while
        // i 6 gives p capped at 2 and t 1.0, the end of the last pair; a single point gives p 0
        // and t 0.
        const ssize_t p = std::min<ssize_t>(ssize_t(along), std::max<ssize_t>(last - 1, 0));
        const float t = last > 0 ? along - float(p) : 0.0f;
        line[i] = ccCardinalSplineAt(config->getControlPointAtIndex(p - 1), config->getControlPointAtIndex(p),
                                     config->getControlPointAtIndex(p + 1), config->getControlPointAtIndex(p + 2),
                                     tension, t);
    }
    // segments + 1 samples give segments lines.
    drawPoly(line.data(), segments + 1, false, color);
}

void DrawNode::drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color) {
    drawCardinalSpline(points, 0.5f, segments, color);
}

void DrawNode::clear() {
    _shapes.clear();
    _frame.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || _shapes.empty())
        return;
    // A fresh copy each frame keeps opacity scaling from compounding on _shapes; alpha 200 at
    // opacity 128 becomes 25600 / 255 = 100.
    _frame = _shapes;
    if (_displayedOpacity != 255)
        for (V3F_C4B_T2F& v : _frame)
            v.colors.a = static_cast<unsigned char>(v.colors.a * _displayedOpacity / 255);
    TrianglesCommand::Triangles triangles;
    triangles.verts = _frame.data();
    triangles.vertCount = _frame.size();
    _command.init(_globalZOrder, nullptr, _blendFunc, triangles, transform);
    // The triangles point into _frame, a member, so the vertices still exist after this call
    // returns.
    renderer->addCommand(&_command, this);
}

} // namespace cocos2d
