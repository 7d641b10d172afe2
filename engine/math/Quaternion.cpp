/*
 * Implements quaternion construction from an axis and angle or from a matrix's rotation, along
 * with inversion, normalisation, the Hamilton product, interpolation and vector rotation. The
 * get... forms copy the quaternion and call the in-place ones. Quaternions whose norm is near zero
 * are left as they are rather than divided by almost nothing.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mat4.h"
#include "engine/math/MathBase.h"

namespace cocos2d {

const Quaternion Quaternion::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

Quaternion::Quaternion(const Mat4& m) {
    createFromRotationMatrix(m, this);
}

Quaternion::Quaternion(const Vec3& axis, float angle) {
    createFromAxisAngle(axis, angle, this);
}

const Quaternion& Quaternion::identity() {
    static const Quaternion value(0.0f, 0.0f, 0.0f, 1.0f);
    return value;
}

const Quaternion& Quaternion::zero() {
    static const Quaternion value(0.0f, 0.0f, 0.0f, 0.0f);
    return value;
}

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst) {
    m.getRotation(dst);
}

// The axis is normalised here, so its length does not matter: axis (0,0,2) with angle pi gives (0,
// 0, 1, about 0).
void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    const Vec3 n = axis.getNormalized();
    dst->set(n.x * s, n.y * s, n.z * s, std::cos(half));
}

bool Quaternion::inverse() {
    float n = x * x + y * y + z * z + w * w;
    // A unit quaternion's inverse is its conjugate, so the division is skipped.
    if (n == 1.0f) {
        conjugate();
        return true;
    }
    if (n < MATH_TOLERANCE)
        return false;
    // Otherwise the conjugate is divided by the squared norm: (0,0,0,2) has n = 4 and becomes
    // (0,0,0,0.5).
    n = 1.0f / n;
    set(-x * n, -y * n, -z * n, w * n);
    return true;
}

Quaternion Quaternion::getInversed() const {
    Quaternion q(*this);
    q.inverse();
    return q;
}

void Quaternion::multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst) {
    // All four arguments are evaluated before set writes anything, so dst may be q1 or q2, as
    // multiply(q) needs.
    dst->set(
        q1.w * q2.x + q1.x * q2.w + q1.y * q2.z - q1.z * q2.y, q1.w * q2.y - q1.x * q2.z + q1.y * q2.w + q1.z * q2.x,
        q1.w * q2.z + q1.x * q2.y - q1.y * q2.x + q1.z * q2.w, q1.w * q2.w - q1.x * q2.x - q1.y * q2.y - q1.z * q2.z);
}

void Quaternion::normalize() {
    float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f)
        return;
    n = std::sqrt(n);
    if (n < MATH_TOLERANCE)
        return;
    n = 1.0f / n;
    set(x * n, y * n, z * n, w * n);
}

Quaternion Quaternion::getNormalized() const {
    Quaternion q(*this);
    q.normalize();
    return q;
}

float Quaternion::toAxisAngle(Vec3* axis) const {
    // Normalising first keeps w in acos's range apart from rounding, which the clamp absorbs. For
    // the identity the vector part is zero, so the axis stays zero and the angle is 0.
    const Quaternion q = getNormalized();
    axis->set(q.x, q.y, q.z);
    axis->normalize();
    return 2.0f * std::acos(clampf(q.w, -1.0f, 1.0f));
}

void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    const float t1 = 1.0f - t;
    dst->set(t1 * q1.x + t * q2.x, t1 * q1.y + t * q2.y, t1 * q1.z + t * q2.z, t1 * q1.w + t * q2.w);
}

void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    float cosOmega = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    // Take the shorter arc: q and -q are the same rotation.
    Quaternion end = q2;
    if (cosOmega < 0.0f) {
        cosOmega = -cosOmega;
        end.set(-q2.x, -q2.y, -q2.z, -q2.w);
    }
    // Nearly parallel: the sine below vanishes, and a normalised lerp is exact enough.
    if (cosOmega > 0.9995f) {
        lerp(q1, end, t, dst);
        dst->normalize();
        return;
    }
    const float omega = std::acos(cosOmega);
    const float sinOmega = std::sin(omega);
    const float k1 = std::sin((1.0f - t) * omega) / sinOmega;
    const float k2 = std::sin(t * omega) / sinOmega;
    dst->set(k1 * q1.x + k2 * end.x, k1 * q1.y + k2 * end.y, k1 * q1.z + k2 * end.z, k1 * q1.w + k2 * end.w);
}

// Rotates v by this quaternion, taken as unit, as v + 2w(q x v) + 2 q x (q x v): the 90 degree
// turn about z, (0, 0, 0.7071, 0.7071), takes (1,0,0) to (0,1,0).
Vec3 Quaternion::operator*(const Vec3& v) const {
    const Vec3 qv(x, y, z);
    Vec3 uv = Vec3::cross(qv, v);
    Vec3 uuv = Vec3::cross(qv, uv);
    return v + uv * (2.0f * w) + uuv * 2.0f;
}

} // namespace cocos2d
