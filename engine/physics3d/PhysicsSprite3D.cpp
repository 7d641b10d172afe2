#include "engine/physics3d/PhysicsSprite3D.h"

#include <new>

#include "engine/base/Autoreleased.h"

namespace cocos2d {

PhysicsSprite3D* PhysicsSprite3D::create(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                         const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    return autoreleased(new (std::nothrow) PhysicsSprite3D(), [&](PhysicsSprite3D* sprite) {
        return sprite->initWithBody(modelPath, rigidDes, translateInPhysics, rotInPhsyics);
    });
}

PhysicsSprite3D::~PhysicsSprite3D() {
    if (_component) {
        _component->setOwner(nullptr);
        _component->release();
    }
}

bool PhysicsSprite3D::initWithBody(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                   const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    if (!initWithFile(modelPath, ""))
        return false;
    Physics3DRigidBody* body = Physics3DRigidBody::create(rigidDes);
    if (!body)
        return false;
    _component = Physics3DComponent::create(body, translateInPhysics, rotInPhsyics);
    if (!_component)
        return false;
    _component->retain();
    _component->setOwner(this);
    return true;
}

void PhysicsSprite3D::onEnter() {
    Sprite3D::onEnter();
    // An enter handler below may have taken the sprite off the stage again.
    if (isRunning())
        _component->onEnter();
}

void PhysicsSprite3D::onExit() {
    _component->onExit();
    Sprite3D::onExit();
}

} // namespace cocos2d
