/*
 * Out-of-line Vec3 members for per-axis clamping, the shared vecmetric length, distance and
 * normalisation, and the unsigned angle between two vectors.
 */
#include "engine/math/Vec3.h"

#include <cmath>

#include "engine/math/MathBase.h"
#include "engine/math/VecMetric.h"

namespace cocos2d {

const Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
const Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
const Vec3 Vec3::UNIT_X(1.0f, 0.0f, 0.0f);
const Vec3 Vec3::UNIT_Y(0.0f, 1.0f, 0.0f);
const Vec3 Vec3::UNIT_Z(0.0f, 0.0f, 1.0f);

void Vec3::clamp(const Vec3& min, const Vec3& max) {
    x = clampf(x, min.x, max.x);
    y = clampf(y, min.y, max.y);
    z = clampf(z, min.z, max.z);
}

void Vec3::normalize() {
    vecmetric::normalize(*this);
}

Vec3 Vec3::getNormalized() const {
    return vecmetric::normalized(*this);
}

float Vec3::length() const {
    return vecmetric::length(*this);
}

float Vec3::distanceSquared(const Vec3& v) const {
    return vecmetric::distanceSquared(*this, v);
}

float Vec3::distance(const Vec3& v) const {
    return vecmetric::distance(*this, v);
}

float Vec3::angle(const Vec3& v1, const Vec3& v2) {
    // atan2 of |a x b| and a.b gives the angle in 0..pi without normalising either input: (1,0,0)
    // and (0,1,0) give pi/2.
    return std::atan2(cross(v1, v2).length() + MATH_FLOAT_SMALL, dot(v1, v2));
}

} // namespace cocos2d
