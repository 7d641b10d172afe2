#include "engine/physics/PhysicsJoint.h"

#include <algorithm>

#include <chipmunk/chipmunk.h>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsChipmunk.h"
#include "engine/physics/PhysicsInput.h"
#include "engine/physics/PhysicsWorld.h"

namespace cocos2d {

using namespace physics_chipmunk;

namespace {

void forget(std::vector<PhysicsJoint*>& joints, PhysicsJoint* joint) {
    joints.erase(std::remove(joints.begin(), joints.end(), joint), joints.end());
}

} // namespace

bool PhysicsJoint::bodiesAcceptable(PhysicsBody* a, PhysicsBody* b, const char* what) {
    if (a && b && a != b)
        return true;
    log("physics: %s: a joint needs two different bodies", what);
    return false;
}

bool PhysicsJoint::init(PhysicsBody* a, PhysicsBody* b, cpConstraint* constraint) {
    if (!constraint)
        return false;
    _bodyA = a;
    _bodyB = b;
    _constraint = constraint;
    a->_joints.push_back(this);
    b->_joints.push_back(this);
    return true;
}

PhysicsJoint::~PhysicsJoint() {
    if (_world)
        _world->forgetJoint(this);
    if (_bodyA)
        forget(_bodyA->_joints, this);
    if (_bodyB)
        forget(_bodyB->_joints, this);
    if (_constraint)
        cpConstraintFree(_constraint);
}

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot) {
    const char* what = "PhysicsJointPin::construct";
    if (!bodiesAcceptable(a, b, what) || !physics_input::pointAcceptable(pivot, what))
        return nullptr;
    return constructed(new PhysicsJointPin(), a, b,
                       cpPivotJointNew(a->getChipmunkBody(), b->getChipmunkBody(), toCp(pivot)));
}

PhysicsJointDistance* PhysicsJointDistance::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                                      const Vec2& anchorB) {
    const char* what = "PhysicsJointDistance::construct";
    if (!bodiesAcceptable(a, b, what) || !physics_input::pointAcceptable(anchorA, what) ||
        !physics_input::pointAcceptable(anchorB, what))
        return nullptr;
    return constructed(new PhysicsJointDistance(), a, b,
                       cpPinJointNew(a->getChipmunkBody(), b->getChipmunkBody(), toCp(anchorA), toCp(anchorB)));
}

float PhysicsJointDistance::getDistance() const {
    return static_cast<float>(cpPinJointGetDist(getChipmunkConstraint()));
}

} // namespace cocos2d
