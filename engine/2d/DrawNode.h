#pragma once

#include "engine/2d/Node.h"
#include "engine/math/BlendFunc.h"
#include "engine/math/VertexTypes.h"
#include "engine/renderer/TrianglesCommand.h"

#include <vector>

namespace cocos2d {

// Solid shapes collected in the node's own space and drawn together as triangles until clear().
// Colours are floats 0-1; the node's displayed opacity scales their alpha. Polygons are filled
// as fans, so they should be convex.
class PointArray;

class DrawNode : public Node {
public:
    CREATE_FUNC(DrawNode);

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // A line one point wide.
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A line 2 x radius wide.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    // Corners origin and destination (any two opposite corners).
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // angle in radians turns the first segment's start; scaleX/scaleY stretch it into an ellipse.
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color);
    // The border (borderWidth 0: none) reaches borderWidth to each side of the outline.
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // Lines one point wide between consecutive points; closePolygon joins the last to the first.
    void drawPoly(const Vec2* points, unsigned int count, bool closePolygon, const Color4F& color);
    // Squares of pointSize points (1 without a size) centred on each point.
    void drawPoints(const Vec2* points, unsigned int count, const Color4F& color);
    void drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color);
    // The open line through `segments` steps (at most kMaxSplineSegments) of the cardinal spline
    // through the control points; Catmull-Rom is tension 0.5.
    void drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color);
    void drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color);
    static constexpr unsigned int kMaxSplineSegments = 4096;
    void clear();

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Vertices collected so far (three per triangle).
    size_t getVertexCount() const { return _shapes.size(); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    DrawNode() = default;

    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);

    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // As drawn (alpha unscaled); _frame gets the opacity applied each frame.
    std::vector<V3F_C4B_T2F> _shapes;
    std::vector<V3F_C4B_T2F> _frame;
    TrianglesCommand _command;
};

} // namespace cocos2d
