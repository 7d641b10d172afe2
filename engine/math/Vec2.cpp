/*
 * Out-of-line Vec2 members for clamping, rotation, angles and tolerant comparison. Length,
 * distance and normalisation go through the shared vecmetric templates.
 */
#include "engine/math/Vec2.h"

#include <cfloat>
#include <cmath>

#include "engine/math/MathBase.h"
#include "engine/math/VecMetric.h"

namespace cocos2d {

const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
const Vec2 Vec2::UNIT_X(1.0f, 0.0f);
const Vec2 Vec2::UNIT_Y(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);

void Vec2::clamp(const Vec2& min, const Vec2& max) {
    *this = getClampPoint(min, max);
}

Vec2 Vec2::getClampPoint(const Vec2& min, const Vec2& max) const {
    // clampf swaps reversed bounds, so min and max may be given in either order on each axis.
    return Vec2(clampf(x, min.x, max.x), clampf(y, min.y, max.y));
}

// Rotates counterclockwise by angle radians about point: (2,1) about (1,1) by pi/2 gives dx 1 and
// dy 0, then (1,2).
void Vec2::rotate(const Vec2& point, float angle) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float dx = x - point.x;
    const float dy = y - point.y;
    x = dx * c - dy * s + point.x;
    y = dy * c + dx * s + point.y;
}

void Vec2::normalize() {
    vecmetric::normalize(*this);
}

Vec2 Vec2::getNormalized() const {
    return vecmetric::normalized(*this);
}

float Vec2::length() const {
    return vecmetric::length(*this);
}

float Vec2::distanceSquared(const Vec2& v) const {
    return vecmetric::distanceSquared(*this, v);
}

float Vec2::distance(const Vec2& v) const {
    return vecmetric::distance(*this, v);
}

float Vec2::getAngle() const {
    return std::atan2(y, x);
}

float Vec2::getAngle(const Vec2& other) const {
    const Vec2 a = getNormalized();
    const Vec2 b = other.getNormalized();
    // atan2 of cross and dot gives the signed angle in (-pi, pi]; a positive value means other
    // lies counterclockwise from this.
    const float angle = std::atan2(a.cross(b), a.dot(b));
    // Rounding noise near zero is snapped to exactly 0.
    return std::fabs(angle) < FLT_EPSILON ? 0.0f : angle;
}

float Vec2::angle(const Vec2& v1, const Vec2& v2) {
    // Unsigned angle from 0 to pi. Inputs need not be unit length, because both atan2 arguments
    // scale together.
    return std::atan2(std::fabs(v1.cross(v2)) + MATH_FLOAT_SMALL, v1.dot(v2));
}

bool Vec2::equals(const Vec2& target) const {
    return std::fabs(x - target.x) < FLT_EPSILON && std::fabs(y - target.y) < FLT_EPSILON;
}

bool Vec2::fuzzyEquals(const Vec2& b, float var) const {
    return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    // Gives the same rotation as rotate(point, angle), by complex multiplication with the unit
    // vector for angle, but returns a new point.
    return pivot + (*this - pivot).rotate(Vec2::forAngle(angle));
}

Vec2 Vec2::forAngle(float a) {
    return Vec2(std::cos(a), std::sin(a));
}

} // namespace cocos2d
