#pragma once

#include <string>

#include "engine/2d/Node.h"

namespace cocostudio {

// A named part of an armature's skeleton.
class Bone : public cocos2d::Node {
public:
    static Bone* create(const std::string& name);

protected:
    Bone() = default;
};

} // namespace cocostudio
