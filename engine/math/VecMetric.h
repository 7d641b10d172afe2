#pragma once

#include <cmath>

#include "engine/math/MathBase.h"

// Length, distance and normalisation are the same for every vector size; the vector
// types implement them through these so the rules (unit vectors untouched, near zero
// vectors kept as they are) live in one place. Only the vectors' .cpp files include it.
namespace cocos2d::vecmetric {

template <class V>
float length(const V& v) {
    return std::sqrt(v.lengthSquared());
}

template <class V>
float distanceSquared(const V& from, const V& to) {
    return (to - from).lengthSquared();
}

template <class V>
float distance(const V& from, const V& to) {
    return std::sqrt(distanceSquared(from, to));
}

template <class V>
void normalize(V& v) {
    float n = v.lengthSquared();
    if (n == 1.0f)
        return;
    n = std::sqrt(n);
    // A (near) zero vector has no direction; leave it as it is.
    if (n < MATH_TOLERANCE)
        return;
    v = v / n;
}

template <class V>
V normalized(const V& v) {
    V copy(v);
    copy.normalize();
    return copy;
}

} // namespace cocos2d::vecmetric
