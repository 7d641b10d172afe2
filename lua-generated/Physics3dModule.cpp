// The "cc" classes of the engine's physics 3D module.

#include "engine/physics3d/Physics3DComponent.h"
#include "engine/physics3d/Physics3DRigidBody.h"
#include "engine/physics3d/Physics3DShape.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/PhysicsSprite3D.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace {

// cc.Physics3DWorld:create(): a world with the default description (gravity 9.8 down y).
Physics3DWorld* createWorld() {
    // The row binds this zero-argument free function rather than the member, so a script's create
    // takes no arguments and gets whatever Physics3DWorld::create() builds.
    return Physics3DWorld::create();
}

// Physics3DObject comes before Physics3DRigidBody because bases must be registered before the
// classes deriving from them. PhysicsSprite3D derives from cc.Sprite3D, which
// register_generated_3d_module provides. Physics3DShape, Physics3DObject, Physics3DComponent and
// Physics3DWorld all sit directly under cc.Ref. Apart from create, every row binds an engine
// member directly with method<>, with no hand-written argument handling.
const GeneratedClass physics3dClasses[] = {
    {"Physics3DShape",
     "cc.Physics3DShape",
     "cc.Ref",
     typeid(Physics3DShape),
     {{"createBox", method<&Physics3DShape::createBox>},
      {"createSphere", method<&Physics3DShape::createSphere>},
      {"getShapeType", method<&Physics3DShape::getShapeType>},
      {"getChildCount", method<&Physics3DShape::getChildCount>},
      {"usesDiamondSubdivision", method<&Physics3DShape::usesDiamondSubdivision>}}},
    {"Physics3DObject",
     "cc.Physics3DObject",
     "cc.Ref",
     typeid(Physics3DObject),
     {{"getObjType", method<&Physics3DObject::getObjType>},
      {"getWorldTransform", method<&Physics3DObject::getWorldTransform>},
      {"getPhysicsWorld", method<&Physics3DObject::getPhysicsWorld>}}},
    {"Physics3DRigidBody",
     "cc.Physics3DRigidBody",
     "cc.Physics3DObject",
     typeid(Physics3DRigidBody),
     {{"getShape", method<&Physics3DRigidBody::getShape>},
      {"getInvMass", method<&Physics3DRigidBody::getInvMass>},
      {"getLocalInertia", method<&Physics3DRigidBody::getLocalInertia>},
      {"getLinearVelocity", method<&Physics3DRigidBody::getLinearVelocity>},
      {"setLinearVelocity", method<&Physics3DRigidBody::setLinearVelocity>},
      {"getAngularVelocity", method<&Physics3DRigidBody::getAngularVelocity>},
      {"setAngularVelocity", method<&Physics3DRigidBody::setAngularVelocity>},
      {"isSleepingAllowed", method<&Physics3DRigidBody::isSleepingAllowed>}}},
    {"Physics3DComponent",
     "cc.Physics3DComponent",
     "cc.Ref",
     typeid(Physics3DComponent),
     {{"getPhysics3DObject", method<&Physics3DComponent::getPhysics3DObject>},
      {"getTransformInPhysics", method<&Physics3DComponent::getTransformInPhysics>}}},
    {"Physics3DWorld",
     "cc.Physics3DWorld",
     "cc.Ref",
     typeid(Physics3DWorld),
     {{"create", method<&createWorld>},
      {"addPhysics3DObject", method<&Physics3DWorld::addPhysics3DObject>},
      {"removePhysics3DObject", method<&Physics3DWorld::removePhysics3DObject>},
      {"stepSimulate", method<&Physics3DWorld::stepSimulate>},
      {"setGravity", method<&Physics3DWorld::setGravity>},
      {"getGravity", method<&Physics3DWorld::getGravity>}}},
    {"PhysicsSprite3D",
     "cc.PhysicsSprite3D",
     "cc.Sprite3D",
     typeid(PhysicsSprite3D),
     {{"getPhysicsObj", method<&PhysicsSprite3D::getPhysicsObj>},
      {"getPhysicsComponent", method<&PhysicsSprite3D::getPhysicsComponent>}}},
};

} // namespace

int register_generated_physics3d_module(lua_State* L) {
    // All six classes go into the "cc" table inside the table on top of the stack, and the stack
    // is returned to its previous state.
    register_generated_classes(L, "cc", physics3dClasses);
    return 1;
}
