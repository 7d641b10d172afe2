#include "engine/studio/Armature.h"

namespace cocostudio {

Armature* Armature::create(const std::string& name) {
    auto* armature = new (std::nothrow) Armature();
    if (!armature || !armature->init()) {
        delete armature;
        return nullptr;
    }
    armature->setName(name);
    armature->autorelease();
    return armature;
}

void Armature::addBone(Bone* bone) {
    if (bone)
        addChild(bone);
}

Bone* Armature::getBone(const std::string& name) const {
    return dynamic_cast<Bone*>(getChildByName(name));
}

} // namespace cocostudio
