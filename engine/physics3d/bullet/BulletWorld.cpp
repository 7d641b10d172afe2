/*
 * BulletWorld owns a Bullet discrete dynamics world and the configuration, dispatcher, broadphase
 * and solver it is built from. Bodies go in and out by their BulletBody. Ray hits and contacts are
 * mapped back to engine objects through the user pointer each BulletBody sets. collisions reads
 * the dispatcher's contact manifolds as the last step left them.
 */
#include "engine/physics3d/bullet/BulletWorld.h"

#include "engine/physics3d/bullet/BulletBody.h"
#include "engine/physics3d/bullet/BulletMath.h"

namespace cocos2d {

namespace {

// The owner given in the body's setup. It is null for a body made with none.
Physics3DObject* objectOf(const btCollisionObject* body) {
    return static_cast<Physics3DObject*>(body->getUserPointer());
}

Physics3DCollisionInfo collisionOf(const btPersistentManifold& manifold) {
    Physics3DCollisionInfo info;
    info.objA = objectOf(manifold.getBody0());
    info.objB = objectOf(manifold.getBody1());
    // A manifold can hold no contacts; its info then has an empty point list and is still
    // returned.
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // The normal is Bullet's contact normal, given in world space on B.
        info.collisionPointList.push_back({fromBullet(point.m_localPointA), fromBullet(point.getPositionWorldOnA()),
                                           fromBullet(point.m_localPointB), fromBullet(point.getPositionWorldOnB()),
                                           fromBullet(point.m_normalWorldOnB)});
    }
    return info;
}

} // namespace

// Members are built in their declaration order, not the order of this list. That order puts the
// configuration before the dispatcher, and all four helpers before the world that takes them.
BulletWorld::BulletWorld(const Vec3& gravity)
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())) {
    setGravity(gravity);
}

void BulletWorld::addBody(Physics3DBodyBackend& body) {
    _world->addRigidBody(&BulletBody::of(body));
}

void BulletWorld::removeBody(Physics3DBodyBackend& body) {
    _world->removeRigidBody(&BulletBody::of(body));
}

void BulletWorld::setGravity(const Vec3& gravity) {
    _world->setGravity(toBullet(gravity));
}

Vec3 BulletWorld::getGravity() const {
    return fromBullet(_world->getGravity());
}

void BulletWorld::step(float dt, int maxSubSteps) {
    // Bullet sub-steps at its default fixed 1/60 s and drops the time the maxSubSteps limit leaves
    // over.
    _world->stepSimulation(dt, maxSubSteps);
}

bool BulletWorld::rayCast(const Vec3& from, const Vec3& to, Physics3DRayHit* hit) const {
    const btVector3 start = toBullet(from);
    const btVector3 end = toBullet(to);
    // Keeps only the nearest hit along the segment from start to end.
    btCollisionWorld::ClosestRayResultCallback closest(start, end);
    _world->rayTest(start, end, closest);
    if (!closest.hasHit())
        return false;
    hit->position = fromBullet(closest.m_hitPointWorld);
    hit->normal = fromBullet(closest.m_hitNormalWorld);
    hit->object = objectOf(closest.m_collisionObject);
    return true;
}

std::vector<Physics3DCollisionInfo> BulletWorld::collisions(const CollisionFilter& reported) const {
    std::vector<Physics3DCollisionInfo> found;
    // Pairs reach this list through Bullet's own collision detection during a step, so after a
    // step each one is for two overlapping bodies.
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *_dispatcher->getManifoldByIndexInternal(i);
        const Physics3DObject* a = objectOf(manifold.getBody0());
        const Physics3DObject* b = objectOf(manifold.getBody1());
        // Both bodies need an owner, and at least one owner must pass the filter.
        if (a && b && (reported(*a) || reported(*b)))
            found.push_back(collisionOf(manifold));
    }
    return found;
}

} // namespace cocos2d
