/*
 * BulletBody builds a btRigidBody from a setup and owns what the body points to: its motion state,
 * plus an empty shape when no shape was given. Accessors convert between engine and Bullet math
 * through BulletMath.h. Setters that move or push the body wake it, so a sleeping body responds on
 * the next step.
 */
#include "engine/physics3d/bullet/BulletBody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics3d/bullet/BulletMath.h"
#include "engine/physics3d/bullet/BulletShape.h"

namespace cocos2d {

BulletBody::BulletBody(const Physics3DBodySetup& setup) {
    btCollisionShape* shape = nullptr;
    // Without a shape, the body gets a btEmptyShape of its own, which collides with nothing.
    if (setup.shape) {
        shape = BulletShape::of(*setup.shape);
    } else {
        _emptyShape = std::make_unique<btEmptyShape>();
        shape = _emptyShape.get();
    }
    btVector3 inertia = toBullet(setup.localInertia);
    // Inertia is computed only for a non-zero mass with a real shape and a given inertia of all
    // zeros. For a sphere of radius 1 and mass 2 it comes to 0.4 * 2 * 1 * 1 = 0.8 on each axis.
    // Mass 0 makes a static body.
    if (setup.mass != 0 && setup.shape && inertia.isZero())
        shape->calculateLocalInertia(setup.mass, inertia);
    // The body takes its starting transform from the motion state.
    _motionState = std::make_unique<btDefaultMotionState>(toBullet(setup.transform));
    btRigidBody::btRigidBodyConstructionInfo construction(setup.mass, _motionState.get(), shape, inertia);
    _body = std::make_unique<btRigidBody>(construction);
    // BulletWorld reads this back to map contacts and ray hits to engine objects.
    _body->setUserPointer(setup.owner);
    if (setup.disableSleep)
        _body->setActivationState(DISABLE_DEACTIVATION);
}

void BulletBody::getWorldTransform(Mat4* transform) const {
    fromBullet(_body->getWorldTransform(), transform);
}

// The motion state and the interpolation transform move too: the next step starts from there.
void BulletBody::setWorldTransform(const Mat4& transform) {
    const btTransform placed = toBullet(transform);
    _body->setWorldTransform(placed);
    _body->setInterpolationWorldTransform(placed);
    _motionState->setWorldTransform(placed);
    // Without waking, a sleeping body would stay put at the new place.
    _body->activate();
}

float BulletBody::getInvMass() const {
    return _body->getInvMass();
}

Vec3 BulletBody::getLocalInertia() const {
    return fromBullet(_body->getLocalInertia());
}

Vec3 BulletBody::getLinearVelocity() const {
    return fromBullet(_body->getLinearVelocity());
}

void BulletBody::setLinearVelocity(const Vec3& velocity) {
    // activate(true) wakes even static or kinematic bodies, which a plain activate() would skip.
    _body->activate(true);
    _body->setLinearVelocity(toBullet(velocity));
}

Vec3 BulletBody::getAngularVelocity() const {
    return fromBullet(_body->getAngularVelocity());
}

void BulletBody::setAngularVelocity(const Vec3& velocity) {
    _body->activate(true);
    _body->setAngularVelocity(toBullet(velocity));
}

// Only the DISABLE_DEACTIVATION state set in the constructor counts as not allowed.
bool BulletBody::isSleepingAllowed() const {
    return _body->getActivationState() != DISABLE_DEACTIVATION;
}

} // namespace cocos2d
