#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/Physics3DObject.h"

namespace cocos2d {

// Ties a physics object to a node: the object's place is the node's, offset by a translation
// and a rotation in physics space.
class Physics3DComponent : public Ref {
public:
    static Physics3DComponent* create(Physics3DObject* physicsObj = nullptr,
                                      const Vec3& translateInPhysics = Vec3::ZERO,
                                      const Quaternion& rotInPhsyics = Quaternion::ZERO);

    ~Physics3DComponent() override;

    // Retained.
    void setPhysics3DObject(Physics3DObject* physicsObj);
    Physics3DObject* getPhysics3DObject() const { return _physicsObject; }
    // A zero rotation counts as none.
    void setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhsyics);
    const Mat4& getTransformInPhysics() const { return _transformInPhysics; }

private:
    Physics3DComponent() = default;

    Physics3DObject* _physicsObject = nullptr;
    Mat4 _transformInPhysics;
};

} // namespace cocos2d
