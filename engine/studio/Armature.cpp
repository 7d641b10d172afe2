/*
 * Builds an armature node. create calls init, which names the node, makes and retains its
 * ArmatureAnimation and, when ArmatureDataManager has data under that name, adds one Bone child
 * per bone name before giving the data to the animation. scheduleUpdate makes update run every
 * frame, passing the delta on to the animation. The destructor releases the retained animation.
 */
#include "engine/studio/Armature.h"

#include <new>

#include "engine/base/Macros.h"
#include "engine/studio/ArmatureDataManager.h"

namespace cocostudio {

Armature* Armature::create(const std::string& name) {
    auto* armature = new (std::nothrow) Armature();
    if (!armature || !armature->init(name)) {
        // Not yet autoreleased, so a failed init deletes it here.
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

Armature::~Armature() {
    CC_SAFE_RELEASE(_animation);
}

bool Armature::init(const std::string& name) {
    if (!Node::init())
        return false;
    setName(name);
    _animation = ArmatureAnimation::create(this);
    if (!_animation)
        return false;
    _animation->retain();
    if (std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->getArmatureData(name)) {
        for (const std::string& boneName : data->bones)
            addBone(Bone::create(boneName));
        _animation->setArmatureData(std::move(data));
    }
    scheduleUpdate();
    return true;
}

void Armature::addBone(Bone* bone) {
    if (bone)
        addChild(bone);
}

Bone* Armature::getBone(const std::string& name) const {
    // Null when no child has that name or when that child is not a Bone.
    return dynamic_cast<Bone*>(getChildByName(name));
}

void Armature::update(float delta) {
    Node::update(delta);
    _animation->update(delta);
}

} // namespace cocostudio
