/*
 * PhysicsSprite3D loads a model and makes a rigid body from a description. It wraps the body in a
 * Physics3DComponent that the sprite retains and owns. Entering and leaving the running state are
 * forwarded to the component, which puts the body into a world or takes it out.
 */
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

// The owner is cleared before the release. If anything else still holds the component, it no
// longer points at this sprite.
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
    // A null description or a failed body ends initialisation, so create answers null.
    Physics3DRigidBody* body = Physics3DRigidBody::create(rigidDes);
    if (!body)
        return false;
    _component = Physics3DComponent::create(body, translateInPhysics, rotInPhsyics);
    if (!_component)
        return false;
    // The sprite's own reference, given back in the destructor.
    _component->retain();
    _component->setOwner(this);
    return true;
}

// The body is in a world exactly while the sprite runs, however its turn on the stage ended.
void PhysicsSprite3D::runningChanged() {
    // Calls the base first. _component is never null here, because a failed init means the sprite
    // is never handed out.
    Sprite3D::runningChanged();
    if (isRunning())
        _component->onEnter();
    else
        _component->onExit();
}

} // namespace cocos2d
