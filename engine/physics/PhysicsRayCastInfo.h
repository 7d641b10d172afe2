#pragma once

#include "engine/math/Vec2.h"

namespace cocos2d {

class PhysicsShape;

// One hit of a ray cast: the shape hit, the ray, the hit point and normal, and how far along
// the ray (0 to 1) the hit lies.
struct PhysicsRayCastInfo {
    PhysicsShape* shape = nullptr;
    Vec2 start;
    Vec2 end;
    Vec2 contact;
    Vec2 normal;
    float fraction = 0.0f;
    void* data = nullptr;
};

} // namespace cocos2d
