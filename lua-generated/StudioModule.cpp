// The "ccs" classes of the engine's studio module: armatures and their bones.

#include "engine/studio/Armature.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocostudio;
using namespace cocos2d::binding;

namespace {

const GeneratedClass studioClasses[] = {
    {"Armature",
     "ccs.Armature",
     "cc.Node",
     typeid(Armature),
     {{"create", method<&Armature::create>},
      {"addBone", method<&Armature::addBone>},
      {"getBone", method<&Armature::getBone>}}},
    {"Bone", "ccs.Bone", "cc.Node", typeid(Bone), {{"create", method<&Bone::create>}}},
};

} // namespace

int register_generated_studio_module(lua_State* L) {
    register_generated_classes(L, "ccs", studioClasses);
    return 1;
}
