#pragma once

#include "engine/2d/ParticleSystem.h"

#include <string>

namespace cocos2d {

// A particle emitter drawn as quads. The stand-in keeps the emitter's settings (its particle
// budget and the description file it came from) and emits nothing: no script of this client
// relies on particles being drawn.
class ParticleSystemQuad : public ParticleSystem {
public:
    CREATE_FUNC(ParticleSystemQuad);
    // A budget below 0 counts as 0.
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    int getTotalParticles() const { return _totalParticles; }
    void setTotalParticles(int numberOfParticles) { _totalParticles = numberOfParticles < 0 ? 0 : numberOfParticles; }
    const std::string& getResourceFile() const { return _resourceFile; }
    void setResourceFile(const std::string& file) { _resourceFile = file; }

protected:
    ParticleSystemQuad() = default;

private:
    int _totalParticles = 0;
    std::string _resourceFile;
};

} // namespace cocos2d
