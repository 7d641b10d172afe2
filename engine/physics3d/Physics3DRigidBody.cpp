#include "engine/physics3d/Physics3DRigidBody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cmath>
#include <new>

#include "engine/base/Autoreleased.h"
#include "engine/physics3d/BulletMath.h"

namespace cocos2d {

Physics3DRigidBody* Physics3DRigidBody::create(Physics3DRigidBodyDes* info) {
    return autoreleased(new (std::nothrow) Physics3DRigidBody(),
                        [&](Physics3DRigidBody* body) { return info && body->init(*info); });
}

Physics3DRigidBody::~Physics3DRigidBody() {
    _body.reset();
    if (_shape)
        _shape->release();
}

bool Physics3DRigidBody::init(const Physics3DRigidBodyDes& info) {
    if (!std::isfinite(info.mass) || info.mass < 0)
        return false;
    btCollisionShape* shape = nullptr;
    if (info.shape) {
        _shape = info.shape;
        _shape->retain();
        shape = _shape->getbtShape();
    } else {
        _emptyShape = std::make_unique<btEmptyShape>();
        shape = _emptyShape.get();
    }
    btVector3 inertia = toBullet(info.localInertia);
    if (info.mass != 0 && info.shape && inertia.isZero())
        shape->calculateLocalInertia(info.mass, inertia);
    _motionState = std::make_unique<btDefaultMotionState>(toBullet(info.originalTransform));
    btRigidBody::btRigidBodyConstructionInfo construction(info.mass, _motionState.get(), shape, inertia);
    _body = std::make_unique<btRigidBody>(construction);
    _body->setUserPointer(this);
    if (info.disableSleep)
        _body->setActivationState(DISABLE_DEACTIVATION);
    return true;
}

Mat4 Physics3DRigidBody::getWorldTransform() const {
    return fromBullet(_body->getWorldTransform());
}

btCollisionObject* Physics3DRigidBody::getCollisionObject() const {
    return _body.get();
}

float Physics3DRigidBody::getInvMass() const {
    return _body->getInvMass();
}

Vec3 Physics3DRigidBody::getLocalInertia() const {
    return fromBullet(_body->getLocalInertia());
}

Vec3 Physics3DRigidBody::getLinearVelocity() const {
    return fromBullet(_body->getLinearVelocity());
}

void Physics3DRigidBody::setLinearVelocity(const Vec3& velocity) {
    _body->activate(true);
    _body->setLinearVelocity(toBullet(velocity));
}

bool Physics3DRigidBody::isSleepingAllowed() const {
    return _body->getActivationState() != DISABLE_DEACTIVATION;
}

} // namespace cocos2d
