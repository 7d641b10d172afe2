/*
 * BulletWorld is the module's Physics3DWorldBackend. It owns Bullet's dynamics world and the four
 * helpers the world is built from, declared in the order they depend on each other.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics3d/Physics3DBackend.h"

namespace cocos2d {

// A Bullet discrete dynamics world.
class BulletWorld final : public Physics3DWorldBackend {
public:
    explicit BulletWorld(const Vec3& gravity);

    void addBody(Physics3DBodyBackend& body) override;
    void removeBody(Physics3DBodyBackend& body) override;
    void setGravity(const Vec3& gravity) override;
    Vec3 getGravity() const override;
    void step(float dt, int maxSubSteps) override;
    bool rayCast(const Vec3& from, const Vec3& to, Physics3DRayHit* hit) const override;
    std::vector<Physics3DCollisionInfo> collisions(const CollisionFilter& reported) const override;

private:
    // In the order they are made: the world goes first.
    std::unique_ptr<btCollisionConfiguration> _configuration;
    // Declared after the configuration because it is built from it.
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    // Declared last, so it is destroyed before the helpers it points to. Moving it up would
    // destroy a helper the world still uses.
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
};

} // namespace cocos2d
