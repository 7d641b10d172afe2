#pragma once

#include "engine/2d/Node.h"
#include "engine/math/Vec3.h"

#include <list>
#include <memory>
#include <vector>

namespace cocos2d {

// One particle of a 3D particle system.
struct Particle3D {
    Vec3 position;
    Vec3 velocity;
    float timeToLive = 0.0f;
};

// A particle system's particles: a fixed store (the quota) and the list of those alive, in the
// order they were emitted. A reference-counted object of its system, so that what a script
// holds of it is told when it goes.
class ParticlePool : public Ref {
public:
    static ParticlePool* create();

    // A particle from the free store, or null when the quota is used up.
    Particle3D* createData();
    void removeData(Particle3D* particle);
    const std::list<Particle3D*>& getActiveDataList() const { return _active; }
    // Resizes the store; every particle dies.
    void setQuota(size_t quota);
    size_t getQuota() const { return _store.size(); }

private:
    ParticlePool() = default;

    std::vector<std::unique_ptr<Particle3D>> _store;
    std::vector<Particle3D*> _free;
    std::list<Particle3D*> _active;
};

// Emits particles at its position that move with a fixed velocity and die after their life
// time; they age while the system runs (its update is scheduled between start and stop).
class ParticleSystem3D : public Node {
public:
    static constexpr size_t kMaxQuota = 100000;

    CREATE_FUNC(ParticleSystem3D);
    bool init() override;

    void startParticleSystem() { scheduleUpdate(); }
    void stopParticleSystem() { unscheduleUpdate(); }
    // Quotas above kMaxQuota are cut to it.
    void setParticleQuota(unsigned int quota);
    unsigned int getParticleQuota() const { return static_cast<unsigned int>(_pool->getQuota()); }
    void setParticleLife(float seconds) { _life = seconds; }
    void setParticleVelocity(const Vec3& velocity) { _velocity = velocity; }
    // Emits up to `count` particles, as many as the quota leaves room for.
    void emitParticles(int count);
    ParticlePool* getParticlePool() const { return _pool; }
    void update(float delta) override;

protected:
    ParticleSystem3D() = default;
    ~ParticleSystem3D() override;

private:
    ParticlePool* _pool = nullptr;
    float _life = 1.0f;
    Vec3 _velocity;
};

} // namespace cocos2d
