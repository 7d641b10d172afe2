/*
 * Declares the 3D vector value type, zero by default, with in-place mutators, value-returning
 * arithmetic and exact equality. Length, distance, normalisation and angle are defined in the
 * source file.
 */
#pragma once

namespace cocos2d {

class Vec3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    // Reads three floats, so the array must hold at least three.
    explicit Vec3(const float* array) : x(array[0]), y(array[1]), z(array[2]) {}
    // The vector from p1 to p2.
    Vec3(const Vec3& p1, const Vec3& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z) {}

    // Exact tests, so a vector that is zero only up to rounding is not reported as zero.
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }

    void set(float xx, float yy, float zz) {
        x = xx;
        y = yy;
        z = zz;
    }
    void set(const float* array) {
        x = array[0];
        y = array[1];
        z = array[2];
    }
    void set(const Vec3& v) { *this = v; }
    void setZero() { x = y = z = 0.0f; }

    void add(const Vec3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    void subtract(const Vec3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
    }
    void scale(float s) {
        x *= s;
        y *= s;
        z *= s;
    }
    void negate() {
        x = -x;
        y = -y;
        z = -z;
    }
    void clamp(const Vec3& min, const Vec3& max);
    void normalize();
    Vec3 getNormalized() const;
    // Replaces this vector with this x v.
    void cross(const Vec3& v) { *this = cross(*this, v); }
    // Right-handed: UNIT_X x UNIT_Y gives UNIT_Z, and swapping the arguments negates the result.
    static Vec3 cross(const Vec3& a, const Vec3& b) {
        return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }

    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vec3& a, const Vec3& b) { return a.dot(b); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const;
    float distanceSquared(const Vec3& v) const;
    float distance(const Vec3& v) const;
    static float angle(const Vec3& v1, const Vec3& v2);
    // alpha 0 gives this and 1 gives target; other values extrapolate along the line.
    Vec3 lerp(const Vec3& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& v) {
        add(v);
        return *this;
    }
    Vec3& operator-=(const Vec3& v) {
        subtract(v);
        return *this;
    }
    Vec3& operator*=(float s) {
        scale(s);
        return *this;
    }
    // Exact comparison; for nearly equal vectors, compare distanceSquared against a tolerance
    // instead.
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

// Lets the scalar come first, as in 2 * v.
inline Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

} // namespace cocos2d
