/*
 * Makes a particle emitter whose budget is set before init runs; setTotalParticles stores a
 * negative count as 0.
 */
#include "engine/2d/ParticleSystemQuad.h"

#include "engine/base/Autoreleased.h"

namespace cocos2d {

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return autoreleased(new (std::nothrow) ParticleSystemQuad(), [&](ParticleSystemQuad* system) {
        system->setTotalParticles(numberOfParticles);
        return system->init();
    });
}

} // namespace cocos2d
