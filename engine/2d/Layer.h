#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// A node that script layers take their touches, keys and accelerometer through.
class Layer : public Node {
public:
    CREATE_FUNC(Layer);

protected:
    Layer() = default;
};

} // namespace cocos2d
