#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

class Physics3DBodyBackend;
class Physics3DObject;
class Physics3DWorld;

// One collision between two objects, as the world reports it after a step.
struct Physics3DCollisionInfo {
    struct CollisionPoint {
        Vec3 localPositionOnA;
        Vec3 worldPositionOnA;
        Vec3 localPositionOnB;
        Vec3 worldPositionOnB;
        Vec3 worldNormalOnB;
    };

    Physics3DObject* objA = nullptr;
    Physics3DObject* objB = nullptr;
    // Empty while the two are near each other without touching.
    std::vector<CollisionPoint> collisionPointList;
};

// What a physics world simulates: a body or a collider.
class Physics3DObject : public Ref {
public:
    enum class PhysicsObjType { UNKNOWN = 0, RIGID_BODY, COLLIDER };
    using CollisionCallbackFunc = std::function<void(const Physics3DCollisionInfo&)>;

    virtual PhysicsObjType getObjType() const = 0;
    virtual Mat4 getWorldTransform() const = 0;
    // What the world simulates for the object.
    virtual Physics3DBodyBackend& getBodyBackend() const = 0;

    // The world the object is in (not retained; the world retains its objects).
    Physics3DWorld* getPhysicsWorld() const { return _world; }
    void setPhysicsWorld(Physics3DWorld* world) { _world = world; }

    // Called for each collision the object takes part in, after the world's step.
    void setCollisionCallback(const CollisionCallbackFunc& callback) { _collisionCallback = callback; }
    const CollisionCallbackFunc& getCollisionCallback() const { return _collisionCallback; }
    bool needCollisionCallback() const { return static_cast<bool>(_collisionCallback); }

protected:
    Physics3DObject() = default;

private:
    Physics3DWorld* _world = nullptr;
    CollisionCallbackFunc _collisionCallback;
};

} // namespace cocos2d
