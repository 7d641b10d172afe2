#include "engine/math/Vec3.h"

#include <cmath>

#include "engine/math/MathBase.h"

namespace cocos2d {

const Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
const Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
const Vec3 Vec3::UNIT_X(1.0f, 0.0f, 0.0f);
const Vec3 Vec3::UNIT_Y(0.0f, 1.0f, 0.0f);
const Vec3 Vec3::UNIT_Z(0.0f, 0.0f, 1.0f);

void Vec3::clamp(const Vec3& min, const Vec3& max)
{
    x = clampf(x, min.x, max.x);
    y = clampf(y, min.y, max.y);
    z = clampf(z, min.z, max.z);
}

void Vec3::normalize()
{
    float n = lengthSquared();
    if (n == 1.0f)
        return;
    n = std::sqrt(n);
    if (n < MATH_TOLERANCE)
        return;
    x /= n;
    y /= n;
    z /= n;
}

Vec3 Vec3::getNormalized() const
{
    Vec3 v(*this);
    v.normalize();
    return v;
}

float Vec3::length() const
{
    return std::sqrt(lengthSquared());
}

float Vec3::distanceSquared(const Vec3& v) const
{
    return (v - *this).lengthSquared();
}

float Vec3::distance(const Vec3& v) const
{
    return std::sqrt(distanceSquared(v));
}

float Vec3::angle(const Vec3& v1, const Vec3& v2)
{
    return std::atan2(cross(v1, v2).length() + MATH_FLOAT_SMALL, dot(v1, v2));
}

} // namespace cocos2d
