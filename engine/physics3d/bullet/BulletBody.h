#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics3d/Physics3DBackend.h"

namespace cocos2d {

// A Bullet rigid body; its user pointer is the engine object it stands for.
class BulletBody final : public Physics3DBodyBackend {
public:
    explicit BulletBody(const Physics3DBodySetup& setup);

    // Every backend body is one of these: the module makes them all.
    static btRigidBody& of(Physics3DBodyBackend& body) { return *static_cast<BulletBody&>(body)._body; }

    void getWorldTransform(Mat4* transform) const override;
    void setWorldTransform(const Mat4& transform) override;
    float getInvMass() const override;
    Vec3 getLocalInertia() const override;
    Vec3 getLinearVelocity() const override;
    void setLinearVelocity(const Vec3& velocity) override;
    Vec3 getAngularVelocity() const override;
    void setAngularVelocity(const Vec3& velocity) override;
    bool isSleepingAllowed() const override;

private:
    // In the order they are made: the body goes first.
    // The shape of a body made without one.
    std::unique_ptr<btCollisionShape> _emptyShape;
    std::unique_ptr<btMotionState> _motionState;
    std::unique_ptr<btRigidBody> _body;
};

} // namespace cocos2d
