#pragma once

#include <cfloat>

namespace cocos2d {

struct PhysicsMaterial {
    float density = 0.0f;
    float restitution = 0.0f;
    float friction = 0.0f;

    PhysicsMaterial() = default;
    PhysicsMaterial(float aDensity, float aRestitution, float aFriction)
        : density(aDensity), restitution(aRestitution), friction(aFriction) {}
};

// What a body's factory uses when it is given no material, and what a lone shape's uses.
const PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT(0.1f, 0.5f, 0.5f);
const PhysicsMaterial PHYSICSSHAPE_MATERIAL_DEFAULT(0.0f, 0.0f, 0.0f);

// A mass or moment that nothing moves: scripts compare against it, so it is a finite number.
const float PHYSICS_INFINITY = FLT_MAX;

} // namespace cocos2d
