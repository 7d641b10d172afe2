#include "engine/physics3d/Physics3DWorld.h"

#include <cmath>
#include <new>

#include "engine/base/Autoreleased.h"
#include "engine/physics3d/BulletMath.h"
#include "engine/physics3d/Physics3DRigidBody.h"

namespace cocos2d {

namespace {

constexpr int kMaxSubSteps = 10;

Physics3DObject* objectOf(const btCollisionObject* body) {
    return static_cast<Physics3DObject*>(body->getUserPointer());
}

Physics3DCollisionInfo collisionOf(const btPersistentManifold& manifold) {
    Physics3DCollisionInfo info;
    info.objA = objectOf(manifold.getBody0());
    info.objB = objectOf(manifold.getBody1());
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        info.collisionPointList.push_back({fromBullet(point.m_localPointA), fromBullet(point.getPositionWorldOnA()),
                                           fromBullet(point.m_localPointB), fromBullet(point.getPositionWorldOnB()),
                                           fromBullet(point.m_normalWorldOnB)});
    }
    return info;
}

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
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    setGravity(info.gravity);
    return true;
}

void Physics3DWorld::addPhysics3DObject(Physics3DObject* object) {
    if (!object || object->getPhysicsWorld())
        return;
    if (object->getObjType() == Physics3DObject::PhysicsObjType::RIGID_BODY)
        _world->addRigidBody(static_cast<Physics3DRigidBody*>(object)->getRigidBody());
    else
        _world->addCollisionObject(object->getCollisionObject());
    object->setPhysicsWorld(this);
    _objects.pushBack(object);
}

void Physics3DWorld::removePhysics3DObject(Physics3DObject* object) {
    if (!object || object->getPhysicsWorld() != this)
        return;
    _world->removeCollisionObject(object->getCollisionObject());
    object->setPhysicsWorld(nullptr);
    _objects.eraseObject(object);
}

void Physics3DWorld::removeAllPhysics3DObjects() {
    for (Physics3DObject* object : _objects) {
        _world->removeCollisionObject(object->getCollisionObject());
        object->setPhysicsWorld(nullptr);
    }
    _objects.clear();
}

void Physics3DWorld::setGravity(const Vec3& gravity) {
    _world->setGravity(toBullet(gravity));
}

Vec3 Physics3DWorld::getGravity() const {
    return fromBullet(_world->getGravity());
}

void Physics3DWorld::stepSimulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0)
        return;
    _world->stepSimulation(dt, kMaxSubSteps);
    reportCollisions();
}

bool Physics3DWorld::rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result) {
    const btVector3 from = toBullet(startPos);
    const btVector3 to = toBullet(endPos);
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    _world->rayTest(from, to, closest);
    if (!closest.hasHit())
        return false;
    if (result) {
        result->hitPosition = fromBullet(closest.m_hitPointWorld);
        result->hitNormal = fromBullet(closest.m_hitNormalWorld);
        result->hitObj = objectOf(closest.m_collisionObject);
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
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *_dispatcher->getManifoldByIndexInternal(i);
        Physics3DObject* a = objectOf(manifold.getBody0());
        Physics3DObject* b = objectOf(manifold.getBody1());
        if (!a || !b || (!a->needCollisionCallback() && !b->needCollisionCallback()))
            continue;
        reports.push_back({collisionOf(manifold), {a->getCollisionCallback(), b->getCollisionCallback()}});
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
