#pragma once

#include "engine/2d/BlendingNode.h"

namespace cocos2d {

// Particle systems drawn together from one texture; here it holds its blend function only.
class ParticleBatchNode : public BlendingNode<> {
public:
    CREATE_FUNC(ParticleBatchNode);

protected:
    ParticleBatchNode() = default;
};

} // namespace cocos2d
