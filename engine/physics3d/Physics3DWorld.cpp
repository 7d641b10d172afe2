#include "engine/physics3d/Physics3DWorld.h"

#include <cmath>
#include <new>

#include "engine/base/Autoreleased.h"
#include "engine/physics3d/Physics3DBackend.h"

namespace cocos2d {

namespace {

constexpr int kMaxSubSteps = 10;

} // namespace

Physics3DWorld* Physics3DWorld::create(Physics3DWorldDes* info) {
    const Physics3DWorldDes defaults;
    return autoreleased(new (std::nothrow) Physics3DWorld(),
                        [&](Physics3DWorld* world) { return world->init(info ? *info : defaults); });
}

Physics3DWorld::Physics3DWorld() = default;

Physics3DWorld::~Physics3DWorld() {
    removeAllPhysics3DObjects();
}

bool Physics3DWorld::init(const Physics3DWorldDes& info) {
    const Physics3DBackend* backend = physics3DBackend();
    if (backend)
        _world = backend->createWorld(info.gravity);
    return _world != nullptr;
}

void Physics3DWorld::addPhysics3DObject(Physics3DObject* object) {
    if (!object || object->getPhysicsWorld())
        return;
    _world->addBody(object->getBodyBackend());
    object->setPhysicsWorld(this);
    _objects.pushBack(object);
}

void Physics3DWorld::removePhysics3DObject(Physics3DObject* object) {
    if (!object || object->getPhysicsWorld() != this)
        return;
    _world->removeBody(object->getBodyBackend());
    object->setPhysicsWorld(nullptr);
    _objects.eraseObject(object);
}

void Physics3DWorld::removeAllPhysics3DObjects() {
    for (Physics3DObject* object : _objects) {
        _world->removeBody(object->getBodyBackend());
        object->setPhysicsWorld(nullptr);
    }
    _objects.clear();
}

void Physics3DWorld::setGravity(const Vec3& gravity) {
    _world->setGravity(gravity);
}

Vec3 Physics3DWorld::getGravity() const {
    return _world->getGravity();
}

void Physics3DWorld::stepSimulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0)
        return;
    _world->step(dt, kMaxSubSteps);
    reportCollisions();
}

bool Physics3DWorld::rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result) {
    Physics3DRayHit hit;
    if (!_world->rayCast(startPos, endPos, &hit))
        return false;
    if (result) {
        result->hitPosition = hit.position;
        result->hitNormal = hit.normal;
        result->hitObj = hit.object;
    }
    return true;
}

// The reports are gathered before any callback runs: a callback may add or remove objects, which
// changes the manifolds. The objects stay retained until their callbacks are done.
void Physics3DWorld::reportCollisions() {
    struct Report {
        Physics3DCollisionInfo info;
        Physics3DObject::CollisionCallbackFunc callbacks[2];
    };
    std::vector<Report> reports;
    for (Physics3DCollisionInfo& info :
         _world->collisions([](const Physics3DObject& object) { return object.needCollisionCallback(); })) {
        Physics3DObject* a = info.objA;
        Physics3DObject* b = info.objB;
        reports.push_back({std::move(info), {a->getCollisionCallback(), b->getCollisionCallback()}});
        a->retain();
        b->retain();
    }
    for (const Report& report : reports) {
        for (const auto& callback : report.callbacks) {
            if (callback)
                callback(report.info);
        }
    }
    for (const Report& report : reports) {
        report.info.objA->release();
        report.info.objB->release();
    }
}

} // namespace cocos2d
