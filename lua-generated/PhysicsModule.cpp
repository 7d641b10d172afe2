// The "cc" classes of the engine's physics module.

#include "lua-generated/GeneratedBindingKit.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"
#include "engine/physics/PhysicsShape.h"

using namespace cocos2d;
using namespace generated;

namespace {

const GeneratedClass physicsClasses[] = {
    {"PhysicsShape", "cc.PhysicsShape", "cc.Ref", typeid(PhysicsShape),
     {{"getType", call0<&PhysicsShape::getType>},
      {"getMass", call0<&PhysicsShape::getMass>},
      {"setMass", call1<float, &PhysicsShape::setMass>},
      {"getTag", call0<&PhysicsShape::getTag>},
      {"setTag", call1<int, &PhysicsShape::setTag>}}},
};

} // namespace

int register_generated_physics_module(lua_State* L) {
    register_generated_classes(L, "cc", physicsClasses);
    return 1;
}
