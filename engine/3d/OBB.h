#pragma once

#include "engine/3d/AABB.h"

namespace cocos2d {

// An oriented bounding box: a centre, three unit axes and the half extents along them.
class OBB {
public:
    OBB();
    explicit OBB(const AABB& box);
    // The box around the `count` points at `points`, along the world axes.
    OBB(const Vec3* points, int count);

    bool containPoint(const Vec3& point) const;
    void set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents);
    void reset();
    // The eight corners, in the order of AABB::getCorners; `dst` must have room for eight.
    void getCorners(Vec3* dst) const;
    // Separating-axis test over the fifteen candidate axes.
    bool intersects(const OBB& other) const;
    void transform(const Mat4& mat);

    Vec3 _center;
    Vec3 _xAxis;
    Vec3 _yAxis;
    Vec3 _zAxis;
    Vec3 _extents;

private:
    // The half length of the box's shadow on `axis`.
    float projectedRadius(const Vec3& axis) const;
};

} // namespace cocos2d
