/*
 * Converts single points and point arrays between the engine's Vec2 and Chipmunk's cpVect,
 * narrowing to float on the way back.
 */
#pragma once

// Between the engine's vectors and Chipmunk's.

#include <chipmunk/chipmunk.h>

#include <vector>

#include "engine/math/Vec2.h"

namespace cocos2d::physics_chipmunk {

inline cpVect toCp(const Vec2& point) {
    return cpv(point.x, point.y);
}

inline Vec2 toVec2(cpVect point) {
    return Vec2(static_cast<float>(point.x), static_cast<float>(point.y));
}

inline std::vector<cpVect> toCp(const Vec2* points, int count) {
    std::vector<cpVect> converted;
    // A zero or negative count gives an empty vector; the guard keeps a negative int from being
    // cast to a huge size_t.
    converted.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i)
        converted.push_back(toCp(points[i]));
    return converted;
}

} // namespace cocos2d::physics_chipmunk
