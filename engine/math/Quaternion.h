/*
 * Declares the rotation quaternion value type. Setters and in-place operations change this object,
 * while the get... and operator forms return new values. Every comparison is exact, with no
 * tolerance.
 */
#pragma once

#include "engine/math/Vec3.h"

namespace cocos2d {

class Mat4;

// Rotation quaternion (x, y, z vector part, w scalar part). The default is the identity.
class Quaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    Quaternion() = default;
    Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // Reads four floats in x, y, z, w order, so the array must hold at least four.
    explicit Quaternion(const float* array) : x(array[0]), y(array[1]), z(array[2]), w(array[3]) {}
    explicit Quaternion(const Mat4& m);
    Quaternion(const Vec3& axis, float angle);

    static const Quaternion& identity();
    static const Quaternion& zero();

    // Exact comparison, so a quaternion that is the identity only up to rounding reports false.
    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }

    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);

    void set(float xx, float yy, float zz, float ww) {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }
    // Replaces all four components with the rotation of angle radians about axis.
    void set(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }
    void setIdentity() { set(0.0f, 0.0f, 0.0f, 1.0f); }

    void conjugate() {
        x = -x;
        y = -y;
        z = -z;
    }
    // For a unit quaternion the conjugate is also the inverse rotation.
    Quaternion getConjugated() const { return Quaternion(-x, -y, -z, w); }
    // False (and unchanged) for the zero quaternion.
    bool inverse();
    Quaternion getInversed() const;
    // Right-multiplies in place, so this becomes this * q.
    void multiply(const Quaternion& q) { multiply(*this, q, this); }
    static void multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst);
    void normalize();
    Quaternion getNormalized() const;
    // Returns the angle in radians and writes the unit rotation axis.
    float toAxisAngle(Vec3* e) const;

    static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);

    // When the product rotates a vector, q's rotation is applied first and this one second.
    Quaternion operator*(const Quaternion& q) const {
        Quaternion r;
        multiply(*this, q, &r);
        return r;
    }
    Vec3 operator*(const Vec3& v) const;
    Quaternion& operator*=(const Quaternion& q) {
        multiply(q);
        return *this;
    }
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }

    static const Quaternion ZERO;
};

} // namespace cocos2d
