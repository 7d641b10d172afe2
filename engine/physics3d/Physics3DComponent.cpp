#include "engine/physics3d/Physics3DComponent.h"

#include <new>

#include "engine/base/Autoreleased.h"

namespace cocos2d {

Physics3DComponent* Physics3DComponent::create(Physics3DObject* physicsObj, const Vec3& translateInPhysics,
                                               const Quaternion& rotInPhsyics) {
    return autoreleased(new (std::nothrow) Physics3DComponent(), [&](Physics3DComponent* component) {
        component->setPhysics3DObject(physicsObj);
        component->setTransformInPhysics(translateInPhysics, rotInPhsyics);
        return true;
    });
}

Physics3DComponent::~Physics3DComponent() {
    if (_physicsObject)
        _physicsObject->release();
}

void Physics3DComponent::setPhysics3DObject(Physics3DObject* physicsObj) {
    if (physicsObj)
        physicsObj->retain();
    if (_physicsObject)
        _physicsObject->release();
    _physicsObject = physicsObj;
}

void Physics3DComponent::setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    if (rotInPhsyics.isZero())
        _transformInPhysics = Mat4::IDENTITY;
    else
        Mat4::createRotation(rotInPhsyics, &_transformInPhysics);
    _transformInPhysics.m[12] = translateInPhysics.x;
    _transformInPhysics.m[13] = translateInPhysics.y;
    _transformInPhysics.m[14] = translateInPhysics.z;
}

} // namespace cocos2d
