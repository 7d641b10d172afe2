#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace cocos2d {

// Immediate drawing for custom commands: each function draws at once with GL, through the
// matrices the renderer has loaded (so in the current node's space), in the current draw colour
// and point size. Does nothing without a current GL context. Segment counts above kMaxSegments
// are drawn with kMaxSegments, so a script cannot ask for billions of vertices.
namespace DrawPrimitives {

constexpr unsigned int kMaxSegments = 4096;

void drawPoint(const Vec2& point);
void drawPoints(const Vec2* points, unsigned int numberOfPoints);
void drawLine(const Vec2& origin, const Vec2& destination);
void drawRect(const Vec2& origin, const Vec2& destination);
void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
void drawPoly(const Vec2* vertices, unsigned int numberOfPoints, bool closePolygon);
void drawSolidPoly(const Vec2* vertices, unsigned int numberOfPoints, const Color4F& color);
void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                float scaleX = 1.0f, float scaleY = 1.0f);
void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX = 1.0f,
                     float scaleY = 1.0f);
void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments);
void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                     unsigned int segments);
// Splines through the control points (fewer than two draw nothing).
void drawCatmullRom(const std::vector<Vec2>& points, unsigned int segments);
void drawCardinalSpline(const std::vector<Vec2>& points, float tension, unsigned int segments);

void setDrawColor4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void setDrawColor4F(float r, float g, float b, float a);
void setPointSize(float pointSize);

} // namespace DrawPrimitives
} // namespace cocos2d
