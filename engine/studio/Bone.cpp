/*
 * Makes an autoreleased bone with the given name; it returns null, and deletes the partly made
 * bone, when allocation or init fails.
 */
#include "engine/studio/Bone.h"

namespace cocostudio {

Bone* Bone::create(const std::string& name) {
    auto* bone = new (std::nothrow) Bone();
    if (!bone || !bone->init()) {
        delete bone;
        return nullptr;
    }
    bone->setName(name);
    bone->autorelease();
    return bone;
}

} // namespace cocostudio
