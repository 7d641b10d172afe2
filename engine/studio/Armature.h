#pragma once

#include <memory>
#include <string>

#include "engine/2d/Node.h"
#include "engine/studio/ArmatureAnimation.h"
#include "engine/studio/Bone.h"

namespace cocostudio {

// A skeletal animation node: its bones are child nodes found by name. An armature whose name
// ArmatureDataManager knows gets that armature's bones and movements; any other is empty.
class Armature : public cocos2d::Node {
public:
    static Armature* create(const std::string& name);

    ~Armature() override;

    void addBone(Bone* bone);
    Bone* getBone(const std::string& name) const;
    ArmatureAnimation* getAnimation() const { return _animation; }

    // Steps the animation (scheduled every frame while the armature runs).
    void update(float delta) override;

protected:
    Armature() = default;
    using Node::init;
    bool init(const std::string& name);

private:
    ArmatureAnimation* _animation = nullptr; // retained
};

} // namespace cocostudio
