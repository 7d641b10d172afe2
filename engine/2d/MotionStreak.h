#pragma once

#include "engine/2d/BlendingNode.h"

namespace cocos2d {

// A fading ribbon behind a moving node; here it holds its blend function only.
class MotionStreak : public BlendingNode<> {
public:
    CREATE_FUNC(MotionStreak);

protected:
    MotionStreak() = default;
};

} // namespace cocos2d
