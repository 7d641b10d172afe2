#pragma once

#include <memory>

#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DShape.h"

namespace cocos2d {

// What a rigid body is made from.
struct Physics3DRigidBodyDes {
    // 0: a static body.
    float mass = 0;
    // Zero: computed from the shape for a body with mass.
    Vec3 localInertia;
    Physics3DShape* shape = nullptr;
    Mat4 originalTransform;
    bool disableSleep = false;
};

class Physics3DRigidBody : public Physics3DObject {
public:
    // Null for a negative or non-finite mass, and where the physics engine is missing. A body
    // without a shape collides with nothing.
    static Physics3DRigidBody* create(Physics3DRigidBodyDes* info);

    ~Physics3DRigidBody() override;

    PhysicsObjType getObjType() const override { return PhysicsObjType::RIGID_BODY; }
    Mat4 getWorldTransform() const override;
    Physics3DBodyBackend& getBodyBackend() const override { return *_body; }

    Physics3DShape* getShape() const { return _shape; }
    float getInvMass() const;
    Vec3 getLocalInertia() const;
    Vec3 getLinearVelocity() const;
    void setLinearVelocity(const Vec3& velocity);
    Vec3 getAngularVelocity() const;
    void setAngularVelocity(const Vec3& velocity);
    bool isSleepingAllowed() const;

private:
    Physics3DRigidBody() = default;
    bool init(const Physics3DRigidBodyDes& info);

    Physics3DShape* _shape = nullptr;
    std::unique_ptr<Physics3DBodyBackend> _body;
};

} // namespace cocos2d
