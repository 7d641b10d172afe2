// The "ccs" classes of the engine's studio module: armatures and their bones.

#include "lua-generated/GeneratedBindingKit.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"
#include "engine/studio/Armature.h"

using namespace cocostudio;
using namespace generated;

namespace {

const GeneratedClass studioClasses[] = {
    {"Armature", "ccs.Armature", "cc.Node", typeid(Armature),
     {{"create", create_named<Armature>},
      {"addBone", call1<Bone*, &Armature::addBone>},
      {"getBone", query1<std::string, &Armature::getBone>}}},
    {"Bone", "ccs.Bone", "cc.Node", typeid(Bone), {{"create", create_named<Bone>}}},
};

} // namespace

int register_generated_studio_module(lua_State* L) {
    register_generated_classes(L, "ccs", studioClasses);
    return 1;
}
