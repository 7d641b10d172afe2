/*
 * Float constants, degree and radian conversion macros and a clamp helper shared by the math value
 * types.
 */
#pragma once

#define MATH_DEG_TO_RAD(x) ((x)*0.0174532925f)
#define MATH_RAD_TO_DEG(x) ((x)*57.29577951f)
#define MATH_FLOAT_SMALL 1.0e-37f
#define MATH_TOLERANCE 2e-37f
#define MATH_PIOVER2 1.57079632679489661923f
#define MATH_EPSILON 0.000001f

namespace cocos2d {

// Reversed bounds are swapped first, so clampf(5, 3, 1) returns 3; a value between the bounds
// passes through unchanged.
inline float clampf(float value, float min, float max) {
    if (min > max) {
        float t = min;
        min = max;
        max = t;
    }
    return value < min ? min : (value < max ? value : max);
}

} // namespace cocos2d
