#pragma once

#include <sys/types.h>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// An axis-aligned bounding box. An empty box has its minimum above its maximum, so the first
// point merged into it becomes both.
class AABB {
public:
    AABB();
    AABB(const Vec3& min, const Vec3& max);

    Vec3 getCenter() const;
    // The eight corners: the near face (z = max) counter-clockwise from top left, then the far
    // face (z = min) from top right. `dst` must have room for eight vectors.
    void getCorners(Vec3* dst) const;
    bool intersects(const AABB& other) const;
    bool containPoint(const Vec3& point) const;
    void merge(const AABB& other);
    void set(const Vec3& min, const Vec3& max);
    void reset();
    bool isEmpty() const;
    // Grows the box to hold the `count` points at `points`.
    void updateMinMax(const Vec3* points, ssize_t count);
    // The box around this box's corners after `mat`.
    void transform(const Mat4& mat);

    Vec3 _min;
    Vec3 _max;
};

} // namespace cocos2d
