/*
 * Wraps one Chipmunk body per PhysicsBody, linked both ways through Chipmunk's user data, and
 * keeps its mass, moment and type in step with the shapes added to it. The factories make a body,
 * add one shape, and make it dynamic for solid shapes and static for edges. addShape and
 * setDynamic end in updateMass, which sums the shapes and passes the result to Chipmunk only while
 * the body is dynamic. Changes that cannot happen during a step go through changeable, which
 * refuses them while the world is locked. Moving a static body asks the world to reindex it.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsChipmunk.h"
#include "engine/physics/PhysicsInput.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShapeEdge.h"
#include "engine/physics/PhysicsShapeSolid.h"
#include "engine/physics/PhysicsWorld.h"

namespace cocos2d {

using namespace physics_chipmunk;

namespace {

// Converts between Chipmunk's counter-clockwise radians and the node's clockwise degrees; for
// example, 90 degrees becomes -π/2 radians.
constexpr double degreesPerRadian = 180.0 / M_PI;

// Gravity reaches only the bodies that take it.
void updateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    // A body with no PhysicsBody owner still falls; an owner that has gravity off is stepped with
    // zero gravity, so only damping acts on it.
    const PhysicsBody* owner = PhysicsBody::fromChipmunk(body);
    cpBodyUpdateVelocity(body, owner && !owner->isGravityEnabled() ? cpvzero : gravity, damping, dt);
}

// A new body with one shape; null when the shape was refused.
PhysicsBody* bodyWith(PhysicsShape* shape, bool dynamic) {
    // A null shape gives null without making a body; otherwise create can still fail, or addShape
    // can refuse, and both give null.
    PhysicsBody* body = shape ? PhysicsBody::create() : nullptr;
    if (!body || !body->addShape(shape))
        return nullptr;
    body->setDynamic(dynamic);
    return body;
}

// Chipmunk takes no infinite mass or moment.
float bounded(float value, float fallback) {
    // NaN, zero and negative values all fail the test and take the fallback, and infinity is
    // clamped to FLT_MAX; for example, a body whose shapes sum to mass 0 gets 1.
    return value > 0.0f ? std::min(value, FLT_MAX) : fallback;
}

} // namespace

PhysicsBody* PhysicsBody::create() {
    return autoreleasedIfInitialised(new (std::nothrow) PhysicsBody(), [](PhysicsBody* body) { return body->init(); });
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    return bodyWith(PhysicsShapeCircle::create(radius, material, offset), true);
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    return bodyWith(PhysicsShapeBox::create(size, material, offset), true);
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    return bodyWith(PhysicsShapePolygon::create(points, count, material, offset), true);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                            float border) {
    return bodyWith(PhysicsShapeEdgeSegment::create(a, b, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
    return bodyWith(PhysicsShapeEdgeBox::create(size, material, border, offset), false);
}

PhysicsBody* PhysicsBody::createEdgePolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                            float border) {
    return bodyWith(PhysicsShapeEdgePolygon::create(points, count, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeChain(const Vec2* points, int count, const PhysicsMaterial& material,
                                          float border) {
    return bodyWith(PhysicsShapeEdgeChain::create(points, count, material, border), false);
}

PhysicsBody::PhysicsBody() = default;

bool PhysicsBody::init() {
    // Starts at 1 and 200 so that a body with no shapes can still be moved by Chipmunk.
    _body = cpBodyNew(MASS_DEFAULT, MOMENT_DEFAULT);
    if (!_body)
        return false;
    // This back link is what fromChipmunk and updateVelocity read.
    cpBodySetUserData(_body, this);
    cpBodySetVelocityUpdateFunc(_body, updateVelocity);
    return true;
}

PhysicsBody::~PhysicsBody() {
    // A body in a world is retained by it: here it is in none. Its joints go with it.
    const std::vector<PhysicsJoint*> joints = _joints;
    for (PhysicsJoint* joint : joints)
        delete joint;
    // Detaches every Chipmunk shape before the body it points to is freed below.
    for (PhysicsShape* shape : _shapes)
        shape->setBody(nullptr);
    _shapes.clear();
    if (_body)
        cpBodyFree(_body);
}

PhysicsBody* PhysicsBody::fromChipmunk(const cpBody* body) {
    return body ? static_cast<PhysicsBody*>(cpBodyGetUserData(body)) : nullptr;
}

bool PhysicsBody::changeable(const char* what) const {
    if (_world && _world->isLocked()) {
        log("physics: %s: not while the world steps or runs a query", what);
        return false;
    }
    return true;
}

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape) {
    // Refuses a null shape, a shape that already has a body, and any change while the world is
    // locked.
    if (!shape || shape->getBody() || !changeable("PhysicsBody::addShape"))
        return nullptr;
    shape->setBody(this);
    _shapes.pushBack(shape);
    if (_world)
        _world->addShapes(shape);
    // Runs after the shape is listed, so the new shape's mass is counted in the sum.
    updateMass();
    return shape;
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
    // Gives the first shape with the tag, or null; tags can repeat.
    for (PhysicsShape* shape : _shapes)
        if (shape->getTag() == tag)
            return shape;
    return nullptr;
}

void PhysicsBody::removeFromWorld() {
    if (_world)
        _world->removeBody(this);
}

void PhysicsBody::updateMass() {
    float mass = 0.0f;
    float moment = 0.0f;
    for (PhysicsShape* shape : _shapes) {
        mass += shape->getMass();
        moment += shape->getMoment();
    }
    _mass = bounded(mass, MASS_DEFAULT);
    _moment = bounded(moment, MOMENT_DEFAULT);
    // A static body keeps its cached _mass and _moment but passes neither to Chipmunk.
    if (_dynamic) {
        cpBodySetMass(_body, _mass);
        cpBodySetMoment(_body, _moment);
    }
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == _dynamic || !changeable("PhysicsBody::setDynamic"))
        return;
    _dynamic = dynamic;
    // _dynamic is set before updateMass so that a body just made dynamic receives its summed mass
    // and moment.
    cpBodySetType(_body, dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC);
    updateMass();
}

Vec2 PhysicsBody::getPosition() const {
    return toVec2(cpBodyGetPosition(_body));
}

void PhysicsBody::setPosition(const Vec2& position) {
    if (!physics_input::pointAcceptable(position, "PhysicsBody::setPosition"))
        return;
    cpBodySetPosition(_body, toCp(position));
    // Static bodies are not moved by the step, so the world is told to reindex them after a move.
    if (_world && !_dynamic)
        _world->reindexStatic(this);
}

float PhysicsBody::getRotation() const {
    return static_cast<float>(-cpBodyGetAngle(_body) * degreesPerRadian);
}

void PhysicsBody::setRotation(float degrees) {
    if (!physics_input::finite(degrees))
        return;
    // -degrees / degreesPerRadian: for example, 180 degrees becomes -π.
    cpBodySetAngle(_body, -degrees / degreesPerRadian);
    if (_world && !_dynamic)
        _world->reindexStatic(this);
}

Vec2 PhysicsBody::getVelocity() const {
    return toVec2(cpBodyGetVelocity(_body));
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (physics_input::pointAcceptable(velocity, "PhysicsBody::setVelocity"))
        cpBodySetVelocity(_body, toCp(velocity));
}

void PhysicsBody::applyImpulse(const Vec2& impulse) {
    // Ignored on static bodies; the impulse is applied at the body's own position.
    if (_dynamic && physics_input::pointAcceptable(impulse, "PhysicsBody::applyImpulse"))
        cpBodyApplyImpulseAtWorldPoint(_body, toCp(impulse), cpBodyGetPosition(_body));
}

} // namespace cocos2d
