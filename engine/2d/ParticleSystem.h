#pragma once

#include "engine/2d/BlendingNode.h"

namespace cocos2d {

// A particle emitter; here it holds its blend function only.
class ParticleSystem : public BlendingNode<> {
public:
    CREATE_FUNC(ParticleSystem);

protected:
    ParticleSystem() = default;
};

} // namespace cocos2d
