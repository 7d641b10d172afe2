// The "cc" classes of the engine's physics module.

#include "engine/physics/PhysicsShape.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

const GeneratedClass physicsClasses[] = {
    {"PhysicsShape",
     "cc.PhysicsShape",
     "cc.Ref",
     typeid(PhysicsShape),
     {{"getType", method<&PhysicsShape::getType>},
      {"getMass", method<&PhysicsShape::getMass>},
      {"setMass", method<&PhysicsShape::setMass>},
      {"getTag", method<&PhysicsShape::getTag>},
      {"setTag", method<&PhysicsShape::setTag>}}},
};

} // namespace

int register_generated_physics_module(lua_State* L) {
    register_generated_classes(L, "cc", physicsClasses);
    return 1;
}
