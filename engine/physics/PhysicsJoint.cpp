#include "engine/physics/PhysicsJoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <chipmunk/chipmunk.h>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsChipmunk.h"
#include "engine/physics/PhysicsInput.h"
#include "engine/physics/PhysicsWorld.h"

namespace cocos2d {

using namespace physics_chipmunk;

namespace {

// Chipmunk inverts each joint's effective mass every step: the bodies' inverse masses plus, per
// body, its inverse moment times its anchor's squared distance from the centre of gravity. With
// no inverse mass (neither body moves), or turning terms this many times the inverse masses, the
// determinant is or can round to zero, and Chipmunk aborts. Below the ratio it keeps more than
// ten significant bits.
constexpr double mostTurningRatio = 1e12;

void forget(std::vector<PhysicsJoint*>& joints, PhysicsJoint* joint) {
    joints.erase(std::remove(joints.begin(), joints.end(), joint), joints.end());
}

// Infinite for a body that nothing moves: its inverse is 0.
double inverseMass(const cpBody* body) {
    return 1.0 / cpBodyGetMass(body);
}

double turning(const cpBody* body, cpVect anchor) {
    return cpvlengthsq(cpvsub(anchor, cpBodyGetCenterOfGravity(body))) / cpBodyGetMoment(body);
}

// The anchors in the bodies' frames; the joints here are pins and pivots.
std::pair<cpVect, cpVect> anchorsOf(const cpConstraint* constraint) {
    if (cpConstraintIsPivotJoint(constraint))
        return {cpPivotJointGetAnchorA(constraint), cpPivotJointGetAnchorB(constraint)};
    return {cpPinJointGetAnchorA(constraint), cpPinJointGetAnchorB(constraint)};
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

bool PhysicsJoint::isSolvable() const {
    const cpBody* a = _bodyA->getChipmunkBody();
    const cpBody* b = _bodyB->getChipmunkBody();
    const auto anchors = anchorsOf(_constraint);
    const double masses = inverseMass(a) + inverseMass(b);
    const double turns = turning(a, anchors.first) + turning(b, anchors.second);
    return std::isfinite(masses) && masses > 0.0 && turns <= masses * mostTurningRatio;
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
