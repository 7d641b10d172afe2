/*
 * Holds an axis-aligned box as two corners, with an empty state whose minimum lies above its
 * maximum on every axis. Growing the empty box by points, or merging into it, therefore starts
 * from the first real values. reset creates that state, updateMinMax and merge widen the box
 * componentwise, and transform rebuilds the box around its eight transformed corners.
 */
#include "engine/3d/AABB.h"

#include <algorithm>

namespace cocos2d {

namespace {

// Far enough out that any real point lies inside, finite so arithmetic on an empty box stays defined.
constexpr float kEmptyExtent = 99999.0f;

Vec3 lesser(const Vec3& a, const Vec3& b) {
    return Vec3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vec3 greater(const Vec3& a, const Vec3& b) {
    return Vec3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

} // namespace

AABB::AABB() {
    reset();
}

AABB::AABB(const Vec3& min, const Vec3& max) {
    set(min, max);
}

Vec3 AABB::getCenter() const {
    return (_min + _max) * 0.5f;
}

void AABB::getCorners(Vec3* dst) const {
    dst[0].set(_min.x, _max.y, _max.z);
    dst[1].set(_min.x, _min.y, _max.z);
    dst[2].set(_max.x, _min.y, _max.z);
    dst[3].set(_max.x, _max.y, _max.z);
    dst[4].set(_max.x, _max.y, _min.z);
    dst[5].set(_max.x, _min.y, _min.z);
    dst[6].set(_min.x, _min.y, _min.z);
    dst[7].set(_min.x, _max.y, _min.z);
}

bool AABB::intersects(const AABB& other) const {
    // Bounds are inclusive, so boxes that only touch on a face count as intersecting.
    return _min.x <= other._max.x && _max.x >= other._min.x && _min.y <= other._max.y && _max.y >= other._min.y &&
           _min.z <= other._max.z && _max.z >= other._min.z;
}

bool AABB::containPoint(const Vec3& point) const {
    return point.x >= _min.x && point.x <= _max.x && point.y >= _min.y && point.y <= _max.y && point.z >= _min.z &&
           point.z <= _max.z;
}

void AABB::merge(const AABB& other) {
    // Merging an empty box leaves this one unchanged, since its minimum is above and its maximum
    // below any coordinate within the empty extent.
    _min = lesser(_min, other._min);
    _max = greater(_max, other._max);
}

void AABB::set(const Vec3& min, const Vec3& max) {
    _min = min;
    _max = max;
}

void AABB::reset() {
    _min.set(kEmptyExtent, kEmptyExtent, kEmptyExtent);
    _max.set(-kEmptyExtent, -kEmptyExtent, -kEmptyExtent);
}

bool AABB::isEmpty() const {
    // A single inverted axis is enough to count as empty.
    return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z;
}

void AABB::updateMinMax(const Vec3* points, ssize_t count) {
    for (ssize_t i = 0; i < count; ++i) {
        _min = lesser(_min, points[i]);
        _max = greater(_max, points[i]);
    }
}

void AABB::transform(const Mat4& mat) {
    Vec3 corners[8];
    getCorners(corners);
    for (Vec3& corner : corners)
        mat.transformPoint(&corner);
    // Resetting first lets the result shrink as well as grow. The old min and max alone, once
    // transformed, would not bound a rotated box, which is why all eight corners are used.
    reset();
    updateMinMax(corners, 8);
}

} // namespace cocos2d
