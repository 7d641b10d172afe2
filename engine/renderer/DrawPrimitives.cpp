/*
 * Draws points, lines, rectangles, polygons, circles, Bézier curves and cardinal splines with
 * immediate-mode fixed-function GL. Each shape is built as a list of points and handed to
 * drawVertices, which sets state through begin and emits one glBegin/glEnd pair, doing nothing
 * without a current GL context. The draw colour and point size are file-wide state that the
 * setters change for later calls; only the solid rectangle and polygon take their colour as an
 * argument.
 */
#include "engine/renderer/DrawPrimitives.h"

// Before GLFW's header, which would otherwise bring GL/gl.h.
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace cocos2d {
namespace DrawPrimitives {

namespace {

// Used by every outline and by the solid circle until the next setDrawColor call; starts opaque
// white.
Color4F drawColor(1.0f, 1.0f, 1.0f, 1.0f);
// Only drawPoints applies it.
float pointSize = 1.0f;

// Fixed-function drawing in the draw colour: no program, no texture, blending as sprites blend.
// False without a GL context.
bool begin(GLenum mode, const Color4F& color) {
    if (!glfwGetCurrentContext())
        return false;
    // Program 0 leaves the fixed-function pipeline in charge, so glColor4f sets the colour of
    // every vertex that follows.
    glUseProgram(0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(color.r, color.g, color.b, color.a);
    glBegin(mode);
    return true;
}

void vertex(const Vec2& point) {
    glVertex2f(point.x, point.y);
}

void drawVertices(GLenum mode, const Vec2* points, unsigned int count, const Color4F& color) {
    // Returning before begin avoids an empty glBegin/glEnd pair; the glEnd below closes the pair
    // begin opened.
    if (count == 0 || !begin(mode, color))
        return;
    for (unsigned int i = 0; i < count; ++i)
        vertex(points[i]);
    glEnd();
}

void drawVertices(GLenum mode, const std::vector<Vec2>& points, const Color4F& color) {
    drawVertices(mode, points.data(), static_cast<unsigned int>(points.size()), color);
}

unsigned int bounded(unsigned int segments) {
    return std::min(segments, kMaxSegments);
}

std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY) {
    // Capped at kMaxSegments; zero segments gives no points and so draws nothing.
    segments = bounded(segments);
    std::vector<Vec2> points;
    if (segments == 0)
        return points;
    const float step = 2.0f * float(M_PI) / float(segments);
    // segments + 1 points, the last at angle plus 2π landing on the first and closing the outline:
    // 4 segments, radius 1, angle 0 at the origin give (1,0), (0,1), (-1,0), (0,-1) and (1,0)
    // again, with scaleX and scaleY stretching them into an ellipse.
    for (unsigned int i = 0; i <= segments; ++i) {
        const float radians = float(i) * step + angle;
        points.emplace_back(radius * std::cos(radians) * scaleX + center.x,
                            radius * std::sin(radians) * scaleY + center.y);
    }
    return points;
}

template <class Curve>
std::vector<Vec2> curvePoints(unsigned int segments, const Vec2& destination, Curve at) {
    segments = bounded(segments);
    std::vector<Vec2> points;
    // Samples t = i / segments below 1, then appends destination exactly: 2 segments give t 0 and
    // 0.5 plus the end point, while 0 segments give only the end point.
    for (unsigned int i = 0; i < segments; ++i)
        points.push_back(at(float(i) / float(segments)));
    points.push_back(destination);
    return points;
}

Vec2 cardinalAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t 0 the weights are 0, 1, 0, 0 and at t 1 they are 0, 0, 1, 0, so each piece runs from p1
    // to p2; tension 0.5, as drawCatmullRom passes, gives s = 0.25.
    const float s = (1.0f - tension) / 2.0f;
    const float b1 = s * ((-t3 + 2.0f * t2) - t);
    const float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

} // namespace

void drawPoint(const Vec2& point) {
    drawPoints(&point, 1);
}

void drawPoints(const Vec2* points, unsigned int numberOfPoints) {
    // Point size is only set when a context exists, as drawVertices would draw nothing otherwise.
    if (glfwGetCurrentContext())
        glPointSize(pointSize);
    drawVertices(GL_POINTS, points, numberOfPoints, drawColor);
}

void drawLine(const Vec2& origin, const Vec2& destination) {
    const Vec2 points[] = {origin, destination};
    drawVertices(GL_LINES, points, 2, drawColor);
}

void drawRect(const Vec2& origin, const Vec2& destination) {
    // Corners in order around the rectangle, so the line loop traces its outline and the fan fills
    // it.
    const Vec2 points[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawVertices(GL_LINE_LOOP, points, 4, drawColor);
}

void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 points[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(points, 4, color);
}

void drawPoly(const Vec2* vertices, unsigned int numberOfPoints, bool closePolygon) {
    drawVertices(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, numberOfPoints, drawColor);
}

void drawSolidPoly(const Vec2* vertices, unsigned int numberOfPoints, const Color4F& color) {
    drawVertices(GL_TRIANGLE_FAN, vertices, numberOfPoints, color);
}

void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                float scaleX, float scaleY) {
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // The extra vertex adds a spoke from the closing rim point to the centre.
    if (drawLineToCenter && !points.empty())
        points.push_back(center);
    drawVertices(GL_LINE_STRIP, points, drawColor);
}

void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX, float scaleY) {
    // The fan pivots on the first rim point, not the centre.
    drawVertices(GL_TRIANGLE_FAN, circlePoints(center, radius, angle, segments, scaleX, scaleY), drawColor);
}

void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments) {
    drawVertices(GL_LINE_STRIP,
                 curvePoints(segments, destination,
                             [&](float t) {
                                 const float u = 1.0f - t;
                                 return Vec2(u * u * origin.x + 2.0f * u * t * control.x + t * t * destination.x,
                                             u * u * origin.y + 2.0f * u * t * control.y + t * t * destination.y);
                             }),
                 drawColor);
}

void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                     unsigned int segments) {
    drawVertices(GL_LINE_STRIP,
                 curvePoints(segments, destination,
                             [&](float t) {
                                 const float u = 1.0f - t;
                                 const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
                                 return Vec2(a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                                             a * origin.y + b * control1.y + c * control2.y + d * destination.y);
                             }),
                 drawColor);
}

void drawCatmullRom(const std::vector<Vec2>& points, unsigned int segments) {
    drawCardinalSpline(points, 0.5f, segments);
}

void drawCardinalSpline(const std::vector<Vec2>& points, float tension, unsigned int segments) {
    segments = bounded(segments);
    if (points.size() < 2 || segments == 0)
        return;
    const int last = static_cast<int>(points.size()) - 1;
    const float deltaT = 1.0f / float(last);
    // Indices are clamped, so the first and last points stand in for the neighbours they lack.
    auto point = [&](int i) { return points[std::clamp(i, 0, last)]; };
    std::vector<Vec2> line;
    for (unsigned int i = 0; i <= segments; ++i) {
        const float dt = float(i) / float(segments);
        // p picks the piece and lt the place within it: 3 points (deltaT 0.5) with 4 segments give
        // p 0, 0, 1, 1, 2 and lt 0, 0.5, 0, 0.5, 0, the final sample being the last point.
        const int p = dt >= 1.0f ? last : static_cast<int>(dt / deltaT);
        const float lt = (dt - deltaT * float(p)) / deltaT;
        line.push_back(cardinalAt(point(p - 1), point(p), point(p + 1), point(p + 2), tension, lt));
    }
    drawVertices(GL_LINE_STRIP, line, drawColor);
}

void setDrawColor4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    // Bytes scale to 0..1, so 255 gives 1 and 128 about 0.502.
    drawColor = Color4F(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void setDrawColor4F(float r, float g, float b, float a) {
    drawColor = Color4F(r, g, b, a);
}

void setPointSize(float size) {
    // Takes effect at the next drawPoints.
    pointSize = size;
}

} // namespace DrawPrimitives
} // namespace cocos2d
