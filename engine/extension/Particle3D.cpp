/*
 * Keeps a fixed pool of particles and moves them between a free vector and an active list. The
 * store owns every particle, and both lists hold raw pointers into it. setQuota rebuilds both
 * lists from the store. createData takes a free particle, resets it and appends it to the active
 * list, and removeData returns it. ParticleSystem3D keeps its pool retained, fills particles in
 * emitParticles and ages and moves them in update.
 */
#include "engine/extension/Particle3D.h"

#include "engine/base/Macros.h"

#include <algorithm>
#include <new>

namespace cocos2d {

ParticlePool* ParticlePool::create() {
    auto* pool = new (std::nothrow) ParticlePool();
    if (pool)
        pool->autorelease();
    return pool;
}

Particle3D* ParticlePool::createData() {
    if (_free.empty())
        return nullptr;
    // Takes from the back of the free vector; the particle is reset to defaults so nothing of its
    // previous life remains.
    Particle3D* particle = _free.back();
    _free.pop_back();
    *particle = Particle3D();
    _active.push_back(particle);
    return particle;
}

void ParticlePool::removeData(Particle3D* particle) {
    // Linear search; a pointer that is not active, such as one already removed, is ignored, so it
    // never enters the free vector twice.
    auto found = std::find(_active.begin(), _active.end(), particle);
    if (found == _active.end())
        return;
    _active.erase(found);
    _free.push_back(particle);
}

void ParticlePool::setQuota(size_t quota) {
    // Both lists are emptied and every stored particle is made free; shrinking from 5 to 3
    // destroys the last two particles, and growing creates the new ones.
    _active.clear();
    _free.clear();
    _store.resize(quota);
    for (auto& particle : _store) {
        if (!particle)
            particle = std::make_unique<Particle3D>();
        _free.push_back(particle.get());
    }
}

ParticleSystem3D::~ParticleSystem3D() {
    CC_SAFE_RELEASE(_pool);
}

bool ParticleSystem3D::init() {
    if (!Node::init())
        return false;
    _pool = ParticlePool::create();
    if (!_pool)
        return false;
    _pool->retain();
    // Every system starts with room for 500 particles.
    _pool->setQuota(500);
    return true;
}

void ParticleSystem3D::setParticleQuota(unsigned int quota) {
    // For example, a quota of 250000 becomes 100000.
    _pool->setQuota(std::min<size_t>(quota, kMaxQuota));
}

void ParticleSystem3D::emitParticles(int count) {
    const Vec3 origin(getPosition().x, getPosition().y, 0.0f);
    for (int i = 0; i < count; ++i) {
        Particle3D* particle = _pool->createData();
        // The quota is used up, so the remaining particles of this call are dropped.
        if (!particle)
            return;
        particle->position = origin;
        particle->velocity = _velocity;
        particle->timeToLive = _life;
    }
}

void ParticleSystem3D::update(float delta) {
    // A copy, because removeData erases from the active list while this loop walks it.
    const std::list<Particle3D*> alive = _pool->getActiveDataList();
    for (Particle3D* particle : alive) {
        particle->timeToLive -= delta;
        // A particle whose life reaches zero or below is removed without a final move.
        if (particle->timeToLive <= 0.0f) {
            _pool->removeData(particle);
            continue;
        }
        particle->position = particle->position + particle->velocity * delta;
    }
}

} // namespace cocos2d
