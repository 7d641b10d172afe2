/*
 * Declares the 4D vector value type, all zero by default, with in-place mutators, value-returning
 * arithmetic and exact equality. Length, distance, normalisation and angle live in the source
 * file.
 */
#pragma once

namespace cocos2d {

class Vec4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Defaults to 0, unlike Quaternion's w, so a default Vec4 is the zero vector.
    float w = 0.0f;

    Vec4() = default;
    Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // Reads four floats, so the array must hold at least four.
    explicit Vec4(const float* array) : x(array[0]), y(array[1]), z(array[2]), w(array[3]) {}

    // Exact tests with no tolerance.
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f && w == 1.0f; }

    void set(float xx, float yy, float zz, float ww) {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }
    void set(const float* array) {
        x = array[0];
        y = array[1];
        z = array[2];
        w = array[3];
    }
    void set(const Vec4& v) { *this = v; }

    void add(const Vec4& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
    }
    void subtract(const Vec4& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
    }
    void scale(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
    }
    void negate() {
        x = -x;
        y = -y;
        z = -z;
        w = -w;
    }
    void clamp(const Vec4& min, const Vec4& max);
    void normalize();
    Vec4 getNormalized() const;

    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    // The static form gives the same result as a.dot(b).
    static float dot(const Vec4& a, const Vec4& b) { return a.dot(b); }
    // Goes through dot, so w counts toward the length: (3,0,0,4) has length 5.
    float lengthSquared() const { return dot(*this); }
    float length() const;
    float distanceSquared(const Vec4& v) const;
    float distance(const Vec4& v) const;
    static float angle(const Vec4& v1, const Vec4& v2);

    Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
    Vec4& operator+=(const Vec4& v) {
        add(v);
        return *this;
    }
    Vec4& operator-=(const Vec4& v) {
        subtract(v);
        return *this;
    }
    Vec4& operator*=(float s) {
        scale(s);
        return *this;
    }
    // Exact comparison of all four components.
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }

    static const Vec4 ZERO;
    static const Vec4 ONE;
    static const Vec4 UNIT_X;
    static const Vec4 UNIT_Y;
    static const Vec4 UNIT_Z;
    static const Vec4 UNIT_W;
};

// Lets the scalar come first, as in 2 * v.
inline Vec4 operator*(float s, const Vec4& v) {
    return v * s;
}

} // namespace cocos2d
