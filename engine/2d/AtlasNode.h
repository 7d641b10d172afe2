#pragma once

#include "engine/2d/BlendingNode.h"

namespace cocos2d {

// Quads from a texture atlas (the base of tile and character maps); here it holds its blend
// function only.
class AtlasNode : public BlendingNode<> {
public:
    CREATE_FUNC(AtlasNode);

protected:
    AtlasNode() = default;
};

} // namespace cocos2d
