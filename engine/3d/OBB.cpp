/*
 * An oriented box kept as a centre, three axes and half extents along them. The constructors build
 * it from an axis-aligned box or from a point set, and reset gives a zero-size box at the origin
 * along the world axes. containPoint and intersects both project onto the axes: intersects runs a
 * separating-axis test, with projectedRadius giving each box's half shadow on a candidate axis.
 * transform moves the centre and axes through a matrix and folds each axis's scale into its
 * extent, so the axes stay unit length for the other methods.
 */
#include "engine/3d/OBB.h"

#include <cmath>

namespace cocos2d {

OBB::OBB() {
    reset();
}

OBB::OBB(const AABB& box) {
    set(box.getCenter(), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), (box._max - box._min) * 0.5f);
}

OBB::OBB(const Vec3* points, int count) {
    // Resetting first means a count of zero or less leaves a zero-size box at the origin.
    reset();
    if (count <= 0)
        return;
    AABB box;
    box.updateMinMax(points, count);
    *this = OBB(box);
}

bool OBB::containPoint(const Vec3& point) const {
    const Vec3 offset = point - _center;
    // A point on a face counts as inside, since the comparisons use <=.
    return std::fabs(offset.dot(_xAxis)) <= _extents.x && std::fabs(offset.dot(_yAxis)) <= _extents.y &&
           std::fabs(offset.dot(_zAxis)) <= _extents.z;
}

void OBB::set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents) {
    _center = center;
    _xAxis = xAxis;
    _yAxis = yAxis;
    _zAxis = zAxis;
    _extents = extents;
}

void OBB::reset() {
    set(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 0, 0));
}

void OBB::getCorners(Vec3* dst) const {
    const Vec3 x = _xAxis * _extents.x;
    const Vec3 y = _yAxis * _extents.y;
    const Vec3 z = _zAxis * _extents.z;
    // Corners 0 to 3 lie on the +z face and corners 4 to 7 on the -z face.
    dst[0] = _center - x + y + z;
    dst[1] = _center - x - y + z;
    dst[2] = _center + x - y + z;
    dst[3] = _center + x + y + z;
    dst[4] = _center + x + y - z;
    dst[5] = _center + x - y - z;
    dst[6] = _center - x - y - z;
    dst[7] = _center - x + y - z;
}

float OBB::projectedRadius(const Vec3& axis) const {
    // With extents (1,2,3) and `axis` equal to the unit _yAxis, the result is 2.
    return _extents.x * std::fabs(axis.dot(_xAxis)) + _extents.y * std::fabs(axis.dot(_yAxis)) +
           _extents.z * std::fabs(axis.dot(_zAxis));
}

bool OBB::intersects(const OBB& other) const {
    const Vec3 mine[3] = {_xAxis, _yAxis, _zAxis};
    const Vec3 theirs[3] = {other._xAxis, other._yAxis, other._zAxis};
    // There are 3 + 3 + 9 cross products, so 15 axes in all.
    Vec3 axes[15];
    int count = 0;
    for (const Vec3& axis : mine)
        axes[count++] = axis;
    for (const Vec3& axis : theirs)
        axes[count++] = axis;
    for (const Vec3& a : mine) {
        for (const Vec3& b : theirs)
            axes[count++] = Vec3::cross(a, b);
    }
    const Vec3 between = other._center - _center;
    for (const Vec3& axis : axes) {
        // Parallel edges give a zero cross product: no separating axis there.
        if (axis.lengthSquared() < 1e-12f)
            continue;
        // The cross axes are not normalised, but both sides of the comparison scale with the axis
        // length, so the test still holds.
        if (std::fabs(between.dot(axis)) > projectedRadius(axis) + other.projectedRadius(axis))
            return false;
    }
    // Boxes that only touch count as intersecting, since separation needs a strict >.
    return true;
}

void OBB::transform(const Mat4& mat) {
    mat.transformPoint(&_center);
    Vec3* axes[3] = {&_xAxis, &_yAxis, &_zAxis};
    float* extents[3] = {&_extents.x, &_extents.y, &_extents.z};
    for (int i = 0; i < 3; ++i) {
        mat.transformVector(axes[i]);
        // If the matrix scales x by 3, the axis comes out with length 3, its extent is tripled and
        // the axis is divided back to unit length; a zero-length axis keeps a zero extent.
        const float length = axes[i]->length();
        *extents[i] *= length;
        if (length > 0)
            *axes[i] = *axes[i] / length;
    }
}

} // namespace cocos2d
