/*
 * Out-of-line Vec4 members for per-axis clamping, the shared vecmetric length, distance and
 * normalisation, and the angle between two 4D vectors.
 */
#include "engine/math/Vec4.h"

#include <cmath>

#include "engine/math/MathBase.h"
#include "engine/math/VecMetric.h"

namespace cocos2d {

const Vec4 Vec4::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const Vec4 Vec4::ONE(1.0f, 1.0f, 1.0f, 1.0f);
const Vec4 Vec4::UNIT_X(1.0f, 0.0f, 0.0f, 0.0f);
const Vec4 Vec4::UNIT_Y(0.0f, 1.0f, 0.0f, 0.0f);
const Vec4 Vec4::UNIT_Z(0.0f, 0.0f, 1.0f, 0.0f);
const Vec4 Vec4::UNIT_W(0.0f, 0.0f, 0.0f, 1.0f);

void Vec4::clamp(const Vec4& min, const Vec4& max) {
    x = clampf(x, min.x, max.x);
    y = clampf(y, min.y, max.y);
    z = clampf(z, min.z, max.z);
    w = clampf(w, min.w, max.w);
}

void Vec4::normalize() {
    vecmetric::normalize(*this);
}

Vec4 Vec4::getNormalized() const {
    return vecmetric::normalized(*this);
}

float Vec4::length() const {
    return vecmetric::length(*this);
}

float Vec4::distanceSquared(const Vec4& v) const {
    return vecmetric::distanceSquared(*this, v);
}

float Vec4::distance(const Vec4& v) const {
    return vecmetric::distance(*this, v);
}

float Vec4::angle(const Vec4& v1, const Vec4& v2) {
    // |a|^2 |b|^2 - (a.b)^2 is the squared area the two span (Lagrange's identity).
    const float d = dot(v1, v2);
    // Rounding can push area slightly below zero for nearly parallel vectors, and the square root
    // of a negative is NaN, hence the clamp to 0.
    const float area = v1.lengthSquared() * v2.lengthSquared() - d * d;
    // With (1,0,0,0) and (1,1,0,0): d = 1, area = 1 * 2 - 1 = 1, and the angle is atan2(1, 1) =
    // pi/4.
    return std::atan2(std::sqrt(area > 0.0f ? area : 0.0f) + MATH_FLOAT_SMALL, d);
}

} // namespace cocos2d
