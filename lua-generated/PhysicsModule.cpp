// The "cc" classes of the engine's physics module, and Node's getScene. (The core platform
// classes register the world's gravity, the scene's world and physics scenes; the node's body
// functions are hand-written core extensions.)

#include "engine/2d/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShapeEdge.h"
#include "engine/physics/PhysicsShapeSolid.h"
#include "engine/physics/PhysicsWorld.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/conversions/PhysicsRecordConversions.h"

using namespace cocos2d;
using namespace cocos2d::binding;

namespace cocos2d::binding {
// Gives PhysicsMaterial a Lua table form, read by read_physics_material and written by
// push_physics_material. The material arguments below and the getMaterial row depend on this.
template <>
struct Value<PhysicsMaterial> : TableValue<PhysicsMaterial, read_physics_material, push_physics_material> {};
} // namespace cocos2d::binding

namespace {

// The argument at `index` when the call has it, else `fallback` (the C++ default).
template <class T>
T optional_argument(lua_State* L, int index, const T& fallback) {
    // Stack indexes count the receiver or class as 1, so the value at index i is present when at
    // least i - 1 arguments were passed. For createCircle(5, material) the count is 2: index 3 is
    // read and index 4 gives the fallback. An explicit nil still counts as given and goes to
    // argument<T>.
    return argument_count(L) >= index - 1 ? T(argument<T>(L, index)) : fallback;
}

// Factories whose trailing parameters have defaults: arguments are read in order, so an error
// names the first bad one.
template <class Made, class First, class Last, Made* (*Factory)(First, const PhysicsMaterial&, Last)>
int factory_with_defaults(lua_State* L, const PhysicsMaterial& defaultMaterial, const Last& defaultLast) {
    // Factory's type fixes the exact (First, const PhysicsMaterial&, Last) signature, which picks
    // that overload of an overloaded create. First is decayed, so a const Size& parameter is read
    // as a Size value.
    const auto first = argument<std::decay_t<First>>(L, 2);
    // The fallback material comes from the caller, which lets body and shape factories share this
    // code with their own defaults.
    const PhysicsMaterial material = optional_argument(L, 3, defaultMaterial);
    const auto last = optional_argument<std::decay_t<Last>>(L, 4, defaultLast);
    push_value(L, Factory(first, material, last));
    return 1;
}

// cc.PhysicsBody:createCircle(radius [, material [, offset]])
int body_createCircle(lua_State* L) {
    // createCircle(5) has one argument, so the material becomes PHYSICSBODY_MATERIAL_DEFAULT and
    // the offset Vec2::ZERO. The row's counted_between<1, 3> matches these three parameters.
    return factory_with_defaults<PhysicsBody, float, const Vec2&, PhysicsBody::createCircle>(
        L, PHYSICSBODY_MATERIAL_DEFAULT, Vec2::ZERO);
}

// cc.PhysicsBody:createBox(size [, material [, offset]])
int body_createBox(lua_State* L) {
    // This is the same as createCircle but with a Size first; createBox(size, material) keeps the
    // given material and a zero offset.
    return factory_with_defaults<PhysicsBody, const Size&, const Vec2&, PhysicsBody::createBox>(
        L, PHYSICSBODY_MATERIAL_DEFAULT, Vec2::ZERO);
}

// cc.PhysicsShapeCircle:create(radius [, material [, offset]])
int circle_create(lua_State* L) {
    // Shape factories fall back to PHYSICSSHAPE_MATERIAL_DEFAULT, not the body default used above.
    return factory_with_defaults<PhysicsShapeCircle, float, const Vec2&, PhysicsShapeCircle::create>(
        L, PHYSICSSHAPE_MATERIAL_DEFAULT, Vec2::ZERO);
}

// cc.PhysicsShapeBox:create(size [, material [, offset]])
int box_create(lua_State* L) {
    return factory_with_defaults<PhysicsShapeBox, const Size&, const Vec2&, PhysicsShapeBox::create>(
        L, PHYSICSSHAPE_MATERIAL_DEFAULT, Vec2::ZERO);
}

// cc.PhysicsBody:createEdgeSegment(a, b [, material [, border]])
int body_createEdgeSegment(lua_State* L) {
    const Vec2 a = argument<Vec2>(L, 2);
    const Vec2 b = argument<Vec2>(L, 3);
    const PhysicsMaterial material = optional_argument(L, 4, PHYSICSBODY_MATERIAL_DEFAULT);
    // createEdgeSegment(a, b, m) passes 3 arguments: index 4 is read, while index 5 needs 4
    // arguments, so the border falls back to 1.0f.
    push_value(L, PhysicsBody::createEdgeSegment(a, b, material, optional_argument(L, 5, 1.0f)));
    return 1;
}

// Class:createEdgeBox / create(size [, material [, border [, offset]]]) of a body or an edge box.
template <class Made, Made* (*Factory)(const Size&, const PhysicsMaterial&, float, const Vec2&)>
int edge_box(lua_State* L, const PhysicsMaterial& defaultMaterial) {
    // Shared by the body and edge-box factories, which have the same (size, material, border,
    // offset) signature and differ only in the type made and the default material.
    const Size size = argument<Size>(L, 2);
    const PhysicsMaterial material = optional_argument(L, 3, defaultMaterial);
    // The literal fallback 1.0f makes T float, matching Factory's border parameter.
    const float border = optional_argument(L, 4, 1.0f);
    // The offset is read last, inside the call expression. With create(size) all three trailing
    // values take their fallbacks.
    push_value(L, Factory(size, material, border, optional_argument(L, 5, Vec2::ZERO)));
    return 1;
}

int body_createEdgeBox(lua_State* L) {
    // The body version uses the body default material and is registered for one to four arguments.
    return edge_box<PhysicsBody, PhysicsBody::createEdgeBox>(L, PHYSICSBODY_MATERIAL_DEFAULT);
}

int edgeBox_create(lua_State* L) {
    // The edge-shape version uses the shape default material, with the same one-to-four argument
    // range.
    return edge_box<PhysicsShapeEdgeBox, PhysicsShapeEdgeBox::create>(L, PHYSICSSHAPE_MATERIAL_DEFAULT);
}

// contact:getContactData() -> {points, normal, POINT_MAX}
int contact_getContactData(lua_State* L) {
    // The receiver is checked before getContactData runs, and the returned data goes straight to
    // push_physics_contact_data, which builds the one result table.
    push_physics_contact_data(L, receiver<PhysicsContact>(L)->getContactData());
    return 1;
}

// Bases precede derived classes: PhysicsShape before the shape kinds, PhysicsShapePolygon before
// PhysicsShapeBox, PhysicsShapeEdgePolygon before PhysicsShapeEdgeBox, and PhysicsJoint before its
// pin and distance joints. PhysicsWorld, PhysicsJoint and the pre- and post-solve contacts are
// root classes. The closing cc.Node row re-registers an existing class, so Node keeps its methods
// and gains getScene. removeBody names its PhysicsBody* overload explicitly.
const GeneratedClass physicsClasses[] = {
    {"PhysicsShape",
     "cc.PhysicsShape",
     "cc.Ref",
     typeid(PhysicsShape),
     {{"getType", method<&PhysicsShape::getType>},
      {"getBody", method<&PhysicsShape::getBody>},
      {"getTag", method<&PhysicsShape::getTag>},
      {"setTag", method<&PhysicsShape::setTag>},
      {"getArea", method<&PhysicsShape::getArea>},
      {"getMass", method<&PhysicsShape::getMass>},
      {"setMass", method<&PhysicsShape::setMass>},
      {"getMoment", method<&PhysicsShape::getMoment>},
      {"getMaterial", method<&PhysicsShape::getMaterial>},
      {"getDensity", method<&PhysicsShape::getDensity>},
      {"getRestitution", method<&PhysicsShape::getRestitution>},
      {"getFriction", method<&PhysicsShape::getFriction>},
      {"setRestitution", method<&PhysicsShape::setRestitution>},
      {"setFriction", method<&PhysicsShape::setFriction>},
      {"getOffset", method<&PhysicsShape::getOffset>},
      {"getCenter", method<&PhysicsShape::getCenter>}}},
    {"PhysicsShapeCircle",
     "cc.PhysicsShapeCircle",
     "cc.PhysicsShape",
     typeid(PhysicsShapeCircle),
     {{"create", counted_between<1, 3, circle_create>}, {"getRadius", method<&PhysicsShapeCircle::getRadius>}}},
    {"PhysicsShapePolygon",
     "cc.PhysicsShapePolygon",
     "cc.PhysicsShape",
     typeid(PhysicsShapePolygon),
     {{"getPointsCount", method<&PhysicsShapePolygon::getPointsCount>},
      {"getPoint", method<&PhysicsShapePolygon::getPoint>}}},
    {"PhysicsShapeBox",
     "cc.PhysicsShapeBox",
     "cc.PhysicsShapePolygon",
     typeid(PhysicsShapeBox),
     {{"create", counted_between<1, 3, box_create>}, {"getSize", method<&PhysicsShapeBox::getSize>}}},
    {"PhysicsShapeEdgeSegment",
     "cc.PhysicsShapeEdgeSegment",
     "cc.PhysicsShape",
     typeid(PhysicsShapeEdgeSegment),
     {{"getPointA", method<&PhysicsShapeEdgeSegment::getPointA>},
      {"getPointB", method<&PhysicsShapeEdgeSegment::getPointB>}}},
    {"PhysicsShapeEdgePolygon",
     "cc.PhysicsShapeEdgePolygon",
     "cc.PhysicsShape",
     typeid(PhysicsShapeEdgePolygon),
     {{"getPointsCount", method<&PhysicsShapeEdgePolygon::getPointsCount>}}},
    {"PhysicsShapeEdgeBox",
     "cc.PhysicsShapeEdgeBox",
     "cc.PhysicsShapeEdgePolygon",
     typeid(PhysicsShapeEdgeBox),
     {{"create", counted_between<1, 4, edgeBox_create>}}},
    {"PhysicsShapeEdgeChain",
     "cc.PhysicsShapeEdgeChain",
     "cc.PhysicsShape",
     typeid(PhysicsShapeEdgeChain),
     {{"getPointsCount", method<&PhysicsShapeEdgeChain::getPointsCount>}}},
    {"PhysicsBody",
     "cc.PhysicsBody",
     "cc.Ref",
     typeid(PhysicsBody),
     {{"create", method<&PhysicsBody::create>},
      {"createCircle", counted_between<1, 3, body_createCircle>},
      {"createBox", counted_between<1, 3, body_createBox>},
      {"createEdgeSegment", counted_between<2, 4, body_createEdgeSegment>},
      {"createEdgeBox", counted_between<1, 4, body_createEdgeBox>},
      {"addShape", method<&PhysicsBody::addShape>},
      {"getShapes", method<&PhysicsBody::getShapes>},
      {"getShape", method<&PhysicsBody::getShape>},
      {"getNode", method<&PhysicsBody::getNode>},
      {"getWorld", method<&PhysicsBody::getWorld>},
      {"removeFromWorld", method<&PhysicsBody::removeFromWorld>},
      {"setDynamic", method<&PhysicsBody::setDynamic>},
      {"isDynamic", method<&PhysicsBody::isDynamic>},
      {"setGravityEnable", method<&PhysicsBody::setGravityEnable>},
      {"isGravityEnabled", method<&PhysicsBody::isGravityEnabled>},
      {"getPosition", method<&PhysicsBody::getPosition>},
      {"setPosition", method<&PhysicsBody::setPosition>},
      {"getRotation", method<&PhysicsBody::getRotation>},
      {"setRotation", method<&PhysicsBody::setRotation>},
      {"getVelocity", method<&PhysicsBody::getVelocity>},
      {"setVelocity", method<&PhysicsBody::setVelocity>},
      {"applyImpulse", method<&PhysicsBody::applyImpulse>},
      {"getMass", method<&PhysicsBody::getMass>},
      {"getMoment", method<&PhysicsBody::getMoment>},
      {"getTag", method<&PhysicsBody::getTag>},
      {"setTag", method<&PhysicsBody::setTag>}}},
    {"PhysicsWorld",
     "cc.PhysicsWorld",
     "",
     typeid(PhysicsWorld),
     {{"getSpeed", method<&PhysicsWorld::getSpeed>},
      {"setSpeed", method<&PhysicsWorld::setSpeed>},
      {"getDebugDrawMask", method<&PhysicsWorld::getDebugDrawMask>},
      {"setDebugDrawMask", method<&PhysicsWorld::setDebugDrawMask>},
      {"getAllBodies", method<&PhysicsWorld::getAllBodies>},
      {"getBody", method<&PhysicsWorld::getBody>},
      {"removeBody", method<overload<void(PhysicsBody*)>(&PhysicsWorld::removeBody)>},
      {"removeAllBodies", method<&PhysicsWorld::removeAllBodies>},
      {"addJoint", method<&PhysicsWorld::addJoint>}}},
    {"PhysicsJoint",
     "cc.PhysicsJoint",
     "",
     typeid(PhysicsJoint),
     {{"getBodyA", method<&PhysicsJoint::getBodyA>},
      {"getBodyB", method<&PhysicsJoint::getBodyB>},
      {"getWorld", method<&PhysicsJoint::getWorld>},
      {"getTag", method<&PhysicsJoint::getTag>},
      {"setTag", method<&PhysicsJoint::setTag>}}},
    {"PhysicsJointPin",
     "cc.PhysicsJointPin",
     "cc.PhysicsJoint",
     typeid(PhysicsJointPin),
     {{"construct", method<&PhysicsJointPin::construct>}}},
    {"PhysicsJointDistance",
     "cc.PhysicsJointDistance",
     "cc.PhysicsJoint",
     typeid(PhysicsJointDistance),
     {{"construct", method<&PhysicsJointDistance::construct>},
      {"getDistance", method<&PhysicsJointDistance::getDistance>}}},
    {"PhysicsContact",
     "cc.PhysicsContact",
     "cc.EventCustom",
     typeid(PhysicsContact),
     {{"getShapeA", method<&PhysicsContact::getShapeA>},
      {"getShapeB", method<&PhysicsContact::getShapeB>},
      {"getEventCode", method<&PhysicsContact::getEventCode>},
      {"getContactData", counted<0, contact_getContactData>}}},
    {"PhysicsContactPreSolve",
     "cc.PhysicsContactPreSolve",
     "",
     typeid(PhysicsContactPreSolve),
     {{"getRestitution", method<&PhysicsContactPreSolve::getRestitution>},
      {"getFriction", method<&PhysicsContactPreSolve::getFriction>},
      {"setRestitution", method<&PhysicsContactPreSolve::setRestitution>},
      {"setFriction", method<&PhysicsContactPreSolve::setFriction>}}},
    {"PhysicsContactPostSolve",
     "cc.PhysicsContactPostSolve",
     "",
     typeid(PhysicsContactPostSolve),
     {{"getRestitution", method<&PhysicsContactPostSolve::getRestitution>},
      {"getFriction", method<&PhysicsContactPostSolve::getFriction>}}},
    {"EventListenerPhysicsContact",
     "cc.EventListenerPhysicsContact",
     "cc.EventListenerCustom",
     typeid(EventListenerPhysicsContact),
     {{"create", method<&EventListenerPhysicsContact::create>}}},
    {"Node", "cc.Node", "cc.Ref", typeid(Node), {{"getScene", method<&Node::getScene>}}},
};

} // namespace

int register_generated_physics_module(lua_State* L) {
    // All eighteen rows go into "cc", the last one only adding getScene to Node; the stack is left
    // as it was found.
    register_generated_classes(L, "cc", physicsClasses);
    return 1;
}
