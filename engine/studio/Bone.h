#pragma once

#include <string>

#include "engine/2d/Node.h"

namespace cocostudio {

// A named part of an armature's skeleton.
class Bone : public cocos2d::Node {
public:
    static Bone* create(const std::string& name);

    // A bone that ignores its movement data is left out of the movements: its frame events are
    // not reported.
    void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    bool getIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }

protected:
    Bone() = default;

private:
    bool _ignoreMovementBoneData = false;
};

} // namespace cocostudio
