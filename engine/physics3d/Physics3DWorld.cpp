/*
 * Physics3DWorld wraps a world made by the physics module and keeps two retained lists: the
 * objects whose bodies are in that world, and the components whose objects are among them. An
 * object enters or leaves the backend world and the list together, and its world pointer is set to
 * match. Removing an object also drops every component that has it. Each step runs preSimulate on
 * all components, advances the backend world, runs postSimulate, then passes the gathered contact
 * reports to the objects' callbacks.
 */
#include "engine/physics3d/Physics3DWorld.h"

#include <cmath>
#include <new>

#include "engine/base/Autoreleased.h"
#include "engine/base/Retained.h"
#include "engine/physics3d/Physics3DBackend.h"
#include "engine/physics3d/Physics3DComponent.h"

namespace cocos2d {

namespace {

// The most backend sub-steps one call may run. With 1/60 s sub-steps, a dt of 0.5 s is worth 30
// sub-steps, but only 10 run, so the simulation moves on only 10/60 s.
constexpr int kMaxSubSteps = 10;

} // namespace

Physics3DWorld* Physics3DWorld::create(Physics3DWorldDes* info) {
    // Used when the caller passes no description. It lives until create returns, so the reference
    // init receives stays valid while init runs.
    const Physics3DWorldDes defaults;
    return autoreleased(new (std::nothrow) Physics3DWorld(),
                        [&](Physics3DWorld* world) { return world->init(info ? *info : defaults); });
}

Physics3DWorld::Physics3DWorld() = default;

// Every body leaves the backend world, and every object's world pointer is cleared, before _world
// itself is destroyed after this body runs.
Physics3DWorld::~Physics3DWorld() {
    removeAllPhysics3DObjects();
}

bool Physics3DWorld::init(const Physics3DWorldDes& info) {
    // Null when the physics module is missing or answered null. _world then stays null and create
    // fails.
    const Physics3DBackend* backend = physics3DBackend();
    if (backend)
        _world = backend->createWorld(info.gravity);
    return _world != nullptr;
}

void Physics3DWorld::addPhysics3DObject(Physics3DObject* object) {
    // An object already in any world, this one included, is skipped. Adding twice does nothing,
    // and an object is never in two worlds.
    if (!object || object->getPhysicsWorld())
        return;
    _world->addBody(object->getBodyBackend());
    object->setPhysicsWorld(this);
    // The list's reference is what keeps the object alive while it is in the world.
    _objects.pushBack(object);
}

// Objects in another world, or in none, are left alone.
void Physics3DWorld::removePhysics3DObject(Physics3DObject* object) {
    if (!object || object->getPhysicsWorld() != this)
        return;
    _world->removeBody(object->getBodyBackend());
    object->setPhysicsWorld(nullptr);
    // The world's own reference keeps the object while its components go.
    forgetComponentsOf(object);
    _objects.eraseObject(object);
}

void Physics3DWorld::removeAllPhysics3DObjects() {
    // No per-object forgetComponentsOf here: the component list is cleared as a whole below.
    for (Physics3DObject* object : _objects) {
        _world->removeBody(object->getBodyBackend());
        object->setPhysicsWorld(nullptr);
    }
    _components.clear();
    _objects.clear();
}

void Physics3DWorld::addPhysics3DComponent(Physics3DComponent* component) {
    Physics3DObject* object = component ? component->getPhysics3DObject() : nullptr;
    // A component without an object is ignored, and so is a component already recorded.
    if (!object || _components.contains(component))
        return;
    addPhysics3DObject(object);
    // The object may sit in another world, in which case addPhysics3DObject did nothing. The
    // component is then not recorded. If the object was already added here directly, the component
    // is still recorded.
    if (object->getPhysicsWorld() == this)
        _components.pushBack(component);
}

// Goes through the object, so every component sharing that object is dropped as well.
void Physics3DWorld::removePhysics3DComponent(Physics3DComponent* component) {
    if (component && _components.contains(component))
        removePhysics3DObject(component->getPhysics3DObject());
}

void Physics3DWorld::forgetComponentsOf(Physics3DObject* object) {
    // Walks from the end so an erase never shifts an index still to be visited. With three
    // entries, erasing at 2 and then at 1 leaves index 0 untouched.
    for (ssize_t i = _components.size() - 1; i >= 0; --i)
        if (_components.at(i)->getPhysics3DObject() == object)
            _components.erase(i);
}

void Physics3DWorld::setGravity(const Vec3& gravity) {
    _world->setGravity(gravity);
}

Vec3 Physics3DWorld::getGravity() const {
    return _world->getGravity();
}

void Physics3DWorld::stepSimulate(float dt) {
    // NaN and infinities fail isfinite; zero and negative steps fail the comparison.
    if (!std::isfinite(dt) || dt <= 0)
        return;
    // A collision callback may drop every other reference to the world (its scene's included).
    const Retained<Physics3DWorld> keepThis(this);
    // Bodies the simulation does not move start the step where their nodes are; the nodes of
    // the others end it where their bodies are.
    for (Physics3DComponent* component : _components)
        component->preSimulate();
    _world->step(dt, kMaxSubSteps);
    for (Physics3DComponent* component : _components)
        component->postSimulate();
    // Runs after postSimulate, so callbacks see nodes already at their bodies' new places.
    reportCollisions();
}

bool Physics3DWorld::rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result) {
    Physics3DRayHit hit;
    if (!_world->rayCast(startPos, endPos, &hit))
        return false;
    // A null result still answers whether anything was hit.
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
    // Holds copies of both objects' callbacks, taken before any callback runs. A callback that
    // replaces another object's callback does not change what this step calls.
    struct Report {
        Physics3DCollisionInfo info;
        Physics3DObject::CollisionCallbackFunc callbacks[2];
    };
    std::vector<Report> reports;
    // A manifold is returned when either object wants callbacks. The other object's callback may
    // then be empty, which the check below skips.
    for (Physics3DCollisionInfo& info :
         _world->collisions([](const Physics3DObject& object) { return object.needCollisionCallback(); })) {
        Physics3DObject* a = info.objA;
        Physics3DObject* b = info.objB;
        reports.push_back({std::move(info), {a->getCollisionCallback(), b->getCollisionCallback()}});
        // One retain per report, so an object in two manifolds is retained twice and released
        // twice below.
        a->retain();
        b->retain();
    }
    for (const Report& report : reports) {
        for (const auto& callback : report.callbacks) {
            // Both objects' callbacks receive the same info, with objA and objB in the manifold's
            // order.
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
