/*
 * Keeps a node and a 3D physics object in one place. The component retains its object. onEnter
 * finds a world (the object's own, else the scene's), places the object where the node is and
 * joins it to that world; onExit takes it out again. Around each step, preSimulate pushes a
 * massless body to its node and postSimulate pulls the node to a body the simulation moves. Both
 * go through the two sync methods, which drop scale and skip values that are not finite.
 */
#include "engine/physics3d/Physics3DComponent.h"

#include <cmath>
#include <new>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Autoreleased.h"
#include "engine/physics3d/Physics3DBackend.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace cocos2d {

namespace {

// Rejects NaN and infinite components, so such a place never reaches the body or the node.
bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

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
    // Retaining before releasing means that setting the object it already holds does not free it
    // in between.
    if (physicsObj)
        physicsObj->retain();
    if (_physicsObject)
        _physicsObject->release();
    _physicsObject = physicsObj;
}

void Physics3DComponent::setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    // Quaternion::ZERO, the default of create, would give a degenerate matrix, so it means no
    // rotation; the translation then fills the matrix's translation slots.
    if (rotInPhsyics.isZero())
        _transformInPhysics = Mat4::IDENTITY;
    else
        Mat4::createRotation(rotInPhsyics, &_transformInPhysics);
    _transformInPhysics.m[12] = translateInPhysics.x;
    _transformInPhysics.m[13] = translateInPhysics.y;
    _transformInPhysics.m[14] = translateInPhysics.z;
}

void Physics3DComponent::onEnter() {
    if (!_owner || !_physicsObject)
        return;
    // An object already in a world keeps that world; only otherwise is the scene's world used.
    Physics3DWorld* world = _physicsObject->getPhysicsWorld();
    if (!world) {
        Scene* scene = _owner->getScene();
        world = scene ? scene->getPhysics3DWorld() : nullptr;
    }
    if (!world)
        return;
    // The body is placed before it joins the world, so the first step starts from the node's place
    // rather than from the transform the body was made with.
    syncNodeToPhysics();
    world->addPhysics3DComponent(this);
}

void Physics3DComponent::onExit() {
    // Only the object's own world is asked, so an object that never joined one is left alone.
    if (Physics3DWorld* world = _physicsObject ? _physicsObject->getPhysicsWorld() : nullptr)
        world->removePhysics3DComponent(this);
}

bool Physics3DComponent::isMovedBySimulation() const {
    // A zero inverse mass means mass 0, a static body, which the simulation never moves. This
    // needs a physics object; both callers check for one first.
    return _physicsObject->getBodyBackend().getInvMass() != 0;
}

void Physics3DComponent::preSimulate() {
    if (_physicsObject && !isMovedBySimulation())
        syncNodeToPhysics();
}

void Physics3DComponent::postSimulate() {
    if (_physicsObject && isMovedBySimulation())
        syncPhysicsToNode();
}

// A body takes no scale: only the rotation and the translation of the node's place reach it.
void Physics3DComponent::syncNodeToPhysics() {
    if (!_owner || !_physicsObject)
        return;
    // Example: with the node at (10,0,0), no rotation or scale, and a transform in physics that
    // translates by (0,2,0), the body goes to (10,2,0).
    const Mat4 place = _owner->getNodeToWorldTransform() * _transformInPhysics;
    Vec3 translation;
    Quaternion rotation;
    place.getTranslation(&translation);
    if (!isFinite(translation))
        return;
    // getRotation fails when the scale cannot be undone (e.g. zero); the body is then placed
    // unrotated rather than skipped.
    if (!place.getRotation(&rotation))
        rotation = Quaternion::identity();
    // Rebuilt from rotation and translation only, which drops any scale of the node.
    Mat4 rigid;
    Mat4::createRotation(rotation, &rigid);
    rigid.m[12] = translation.x;
    rigid.m[13] = translation.y;
    rigid.m[14] = translation.z;
    _physicsObject->getBodyBackend().setWorldTransform(rigid);
}

// A place with no rotation to read (a parent scaled to nothing) or with a value that is not a
// number leaves the node where it was.
void Physics3DComponent::syncPhysicsToNode() {
    if (!_owner || !_physicsObject)
        return;
    // The offset is undone first, then the place is expressed in the parent's space, because
    // position and rotation are set relative to the parent.
    Mat4 local = _physicsObject->getWorldTransform() * _transformInPhysics.getInversed();
    if (Node* parent = _owner->getParent())
        local = parent->getWorldToNodeTransform() * local;
    const Vec3 position(local.m[12], local.m[13], local.m[14]);
    Quaternion rotation;
    // Either both position and rotation are set, or neither is.
    if (!isFinite(position) || !local.getRotation(&rotation) || !isFinite(rotation))
        return;
    _owner->setPosition3D(position);
    _owner->setRotationQuat(rotation);
}

} // namespace cocos2d
