#pragma once

#include "engine/math/Vec3.h"

namespace cocos2d {

// The two ends of the off-mesh link an agent is crossing.
struct OffMeshLinkData {
    Vec3 startPosition;
    Vec3 endPosition;
};

} // namespace cocos2d
