#pragma once

#include "engine/3d/Sprite3D.h"
#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DRigidBody.h"

namespace cocos2d {

// A 3D sprite with a rigid body of its own, made from a description. On the stage of a scene
// made with physics its body is in the scene's 3D world and the two move together
// (Physics3DComponent).
class PhysicsSprite3D : public Sprite3D {
public:
    // Null when the model or the body cannot be made.
    static PhysicsSprite3D* create(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                   const Vec3& translateInPhysics = Vec3::ZERO,
                                   const Quaternion& rotInPhsyics = Quaternion::ZERO);

    ~PhysicsSprite3D() override;

    Physics3DObject* getPhysicsObj() const { return _component->getPhysics3DObject(); }
    Physics3DComponent* getPhysicsComponent() const { return _component; }

protected:
    void runningChanged() override;

private:
    PhysicsSprite3D() = default;
    bool initWithBody(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes, const Vec3& translateInPhysics,
                      const Quaternion& rotInPhsyics);

    Physics3DComponent* _component = nullptr;
};

} // namespace cocos2d
