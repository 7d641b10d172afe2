#pragma once

#include "engine/3d/AABB.h"
#include "engine/3d/OBB.h"

namespace cocos2d {

// A half line from an origin along a unit direction.
class Ray {
public:
    Ray();
    Ray(const Vec3& origin, const Vec3& direction);

    // The direction is normalised.
    void set(const Vec3& origin, const Vec3& direction);
    void transform(const Mat4& mat);
    // Whether the ray meets the box; the distance from the origin to the first point in it, when
    // asked for (0 when the origin lies inside).
    bool intersects(const AABB& box, float* distance = nullptr) const;
    bool intersects(const OBB& box, float* distance = nullptr) const;

    Vec3 _origin;
    Vec3 _direction;
};

} // namespace cocos2d
