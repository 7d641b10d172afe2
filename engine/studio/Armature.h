#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/studio/Bone.h"

namespace cocostudio {

// A skeletal animation node: its bones are child nodes found by name. The stand-in loads no
// animation data.
class Armature : public cocos2d::Node {
public:
    static Armature* create(const std::string& name);

    void addBone(Bone* bone);
    Bone* getBone(const std::string& name) const;

protected:
    Armature() = default;
};

} // namespace cocostudio
