/*
 * Builds a rigid body through the physics backend and forwards its accessors to it. Creation
 * checks the mass, asks the backend for a body whose owner is this object, and retains the shape
 * only once the backend body exists. Destruction drops the backend body before it releases the
 * shape that body refers to.
 */
#include "engine/physics3d/Physics3DRigidBody.h"

#include <cmath>
#include <new>

#include "engine/base/Autoreleased.h"
#include "engine/physics3d/Physics3DBackend.h"

namespace cocos2d {

Physics3DRigidBody* Physics3DRigidBody::create(Physics3DRigidBodyDes* info) {
    return autoreleased(new (std::nothrow) Physics3DRigidBody(),
                        [&](Physics3DRigidBody* body) { return info && body->init(*info); });
}

Physics3DRigidBody::~Physics3DRigidBody() {
    // The body points to its shape.
    _body.reset();
    // Releasing the shape before the reset could free it while the backend body still refers to
    // it.
    if (_shape)
        _shape->release();
}

bool Physics3DRigidBody::init(const Physics3DRigidBodyDes& info) {
    // A negative or NaN mass is refused before the backend is asked; zero stays valid and makes a
    // static body.
    if (!std::isfinite(info.mass) || info.mass < 0)
        return false;
    const Physics3DBackend* backend = physics3DBackend();
    if (!backend)
        return false;
    Physics3DBodySetup setup;
    setup.mass = info.mass;
    setup.localInertia = info.localInertia;
    setup.shape = info.shape ? &info.shape->getBackend() : nullptr;
    setup.transform = info.originalTransform;
    setup.disableSleep = info.disableSleep;
    setup.owner = this;
    _body = backend->createBody(setup);
    // On failure no shape has been retained, so the destructor releases nothing.
    if (!_body)
        return false;
    _shape = info.shape;
    if (_shape)
        _shape->retain();
    return true;
}

// Each accessor dereferences the backend body, which exists for every body that create answered.
Mat4 Physics3DRigidBody::getWorldTransform() const {
    Mat4 transform;
    _body->getWorldTransform(&transform);
    return transform;
}

float Physics3DRigidBody::getInvMass() const {
    return _body->getInvMass();
}

Vec3 Physics3DRigidBody::getLocalInertia() const {
    return _body->getLocalInertia();
}

Vec3 Physics3DRigidBody::getLinearVelocity() const {
    return _body->getLinearVelocity();
}

void Physics3DRigidBody::setLinearVelocity(const Vec3& velocity) {
    _body->setLinearVelocity(velocity);
}

Vec3 Physics3DRigidBody::getAngularVelocity() const {
    return _body->getAngularVelocity();
}

void Physics3DRigidBody::setAngularVelocity(const Vec3& velocity) {
    _body->setAngularVelocity(velocity);
}

bool Physics3DRigidBody::isSleepingAllowed() const {
    return _body->isSleepingAllowed();
}

} // namespace cocos2d
