/*
 * Declares the 2D vector, also named Point. It has component fields, in-place mutators that return
 * nothing, value-returning operators and helpers, and named constants for axes and anchors.
 * Anchors are fractions of a size, with (0,0) at the bottom-left and (1,1) at the top-right.
 */
#pragma once

namespace cocos2d {

// A 2D point or vector. Exact comparison with ==, tolerant comparison with equals/fuzzyEquals.
class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    Vec2(float xx, float yy) : x(xx), y(yy) {}
    // Reads two floats, so the array must hold at least two.
    explicit Vec2(const float* array) : x(array[0]), y(array[1]) {}
    // The vector from p1 to p2.
    Vec2(const Vec2& p1, const Vec2& p2) : x(p2.x - p1.x), y(p2.y - p1.y) {}
    Vec2(const Vec2& copy) = default;
    Vec2& operator=(const Vec2& other) = default;

    // Exact tests with no tolerance.
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f; }

    void set(float xx, float yy) {
        x = xx;
        y = yy;
    }
    void set(const float* array) {
        x = array[0];
        y = array[1];
    }
    void set(const Vec2& v) {
        x = v.x;
        y = v.y;
    }
    // Same as the two-point constructor: the vector from p1 to p2.
    void set(const Vec2& p1, const Vec2& p2) {
        x = p2.x - p1.x;
        y = p2.y - p1.y;
    }
    void setZero() { x = y = 0.0f; }
    void setPoint(float xx, float yy) { set(xx, yy); }

    void add(const Vec2& v) {
        x += v.x;
        y += v.y;
    }
    void subtract(const Vec2& v) {
        x -= v.x;
        y -= v.y;
    }
    void scale(float s) {
        x *= s;
        y *= s;
    }
    // Scales each axis separately: (2,3) scaled by (0.5,2) becomes (1,6).
    void scale(const Vec2& s) {
        x *= s.x;
        y *= s.y;
    }
    void negate() {
        x = -x;
        y = -y;
    }
    void clamp(const Vec2& min, const Vec2& max);
    void rotate(const Vec2& point, float angle);
    void normalize();
    Vec2 getNormalized() const;

    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product; it is positive when v lies counterclockwise from
    // this.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    // Skips the square root; compare squared lengths when only their order matters.
    float lengthSquared() const { return x * x + y * y; }
    float length() const;
    float distanceSquared(const Vec2& v) const;
    float distance(const Vec2& v) const;
    float getLength() const { return length(); }
    float getLengthSq() const { return lengthSquared(); }
    float getDistance(const Vec2& v) const { return distance(v); }
    float getDistanceSq(const Vec2& v) const { return distanceSquared(v); }
    // Angle of this vector from the x axis, in radians.
    float getAngle() const;
    // Signed angle from this vector to other, in radians.
    float getAngle(const Vec2& other) const;
    static float angle(const Vec2& v1, const Vec2& v2);

    bool equals(const Vec2& target) const;
    bool fuzzyEquals(const Vec2& target, float variance) const;

    // Turns 90 degrees counterclockwise, so (1,0) becomes (0,1); getRPerp turns clockwise, giving
    // (0,-1).
    Vec2 getPerp() const { return Vec2(-y, x); }
    Vec2 getRPerp() const { return Vec2(y, -x); }
    Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) * 0.5f, (y + other.y) * 0.5f); }
    Vec2 getClampPoint(const Vec2& min, const Vec2& max) const;
    // alpha 0 gives this and 1 gives other; values outside 0..1 extrapolate.
    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.0f - alpha) + other * alpha; }
    // Projection of this onto other's direction. other must be non-zero, because its squared
    // length is the divisor.
    Vec2 project(const Vec2& other) const { return other * (dot(other) / other.dot(other)); }
    // Complex multiplication: rotates by other's angle and scales by its length.
    Vec2 rotate(const Vec2& other) const { return Vec2(x * other.x - y * other.y, x * other.y + y * other.x); }
    // Multiplies by other's conjugate and so undoes rotate: for a unit o, v.rotate(o).unrotate(o)
    // gives back v.
    Vec2 unrotate(const Vec2& other) const { return Vec2(x * other.x + y * other.y, y * other.x - x * other.y); }
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;
    static Vec2 forAngle(float a);

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v) {
        add(v);
        return *this;
    }
    Vec2& operator-=(const Vec2& v) {
        subtract(v);
        return *this;
    }
    Vec2& operator*=(float s) {
        scale(s);
        return *this;
    }
    Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }
    // Lexicographic by x and then y, so Vec2 can be a key in sorted containers.
    bool operator<(const Vec2& v) const { return x < v.x || (x == v.x && y < v.y); }
    bool operator>(const Vec2& v) const { return v < *this; }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the scalar come first, as in 2 * v.
inline Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

using Point = Vec2;

} // namespace cocos2d
