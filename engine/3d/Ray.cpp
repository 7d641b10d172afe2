#include "engine/3d/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cocos2d {

namespace {

// The slab test on one axis: narrows [enter, leave] to where the ray lies between the planes at
// `low` and `high` (in the ray's own coordinate along that axis); false when it never does.
bool clipSlab(float origin, float direction, float low, float high, float* enter, float* leave) {
    if (std::fabs(direction) < 1e-12f)
        return origin >= low && origin <= high;
    float near = (low - origin) / direction;
    float far = (high - origin) / direction;
    if (near > far)
        std::swap(near, far);
    *enter = std::max(*enter, near);
    *leave = std::min(*leave, far);
    return *enter <= *leave;
}

bool intersectsSlabs(const float origin[3], const float direction[3], const float low[3], const float high[3],
                     float* distance) {
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        if (!clipSlab(origin[i], direction[i], low[i], high[i], &enter, &leave))
            return false;
    }
    if (distance)
        *distance = enter;
    return true;
}

} // namespace

Ray::Ray() : _direction(0, 0, 1) {}

Ray::Ray(const Vec3& origin, const Vec3& direction) {
    set(origin, direction);
}

void Ray::set(const Vec3& origin, const Vec3& direction) {
    _origin = origin;
    _direction = direction.getNormalized();
}

void Ray::transform(const Mat4& mat) {
    mat.transformPoint(&_origin);
    mat.transformVector(&_direction);
    _direction.normalize();
}

bool Ray::intersects(const AABB& box, float* distance) const {
    const float origin[3] = {_origin.x, _origin.y, _origin.z};
    const float direction[3] = {_direction.x, _direction.y, _direction.z};
    const float low[3] = {box._min.x, box._min.y, box._min.z};
    const float high[3] = {box._max.x, box._max.y, box._max.z};
    return intersectsSlabs(origin, direction, low, high, distance);
}

bool Ray::intersects(const OBB& box, float* distance) const {
    // In the box's frame the box is axis aligned around the origin.
    const Vec3 offset = _origin - box._center;
    const Vec3* axes[3] = {&box._xAxis, &box._yAxis, &box._zAxis};
    const float extents[3] = {box._extents.x, box._extents.y, box._extents.z};
    float origin[3];
    float direction[3];
    float low[3];
    for (int i = 0; i < 3; ++i) {
        origin[i] = offset.dot(*axes[i]);
        direction[i] = _direction.dot(*axes[i]);
        low[i] = -extents[i];
    }
    return intersectsSlabs(origin, direction, low, extents, distance);
}

} // namespace cocos2d
