#pragma once

// Joints between two bodies, over Chipmunk constraints. Not engine objects: made with
// `construct`, owned by the world they are added to (which deletes them with their bodies or
// when they are removed), and deleted with either body otherwise; a script's value of a deleted
// joint is released with it.

#include "engine/base/ScriptIdentity.h"
#include "engine/math/Vec2.h"

struct cpConstraint;

namespace cocos2d {

class PhysicsBody;
class PhysicsWorld;

class PhysicsJoint {
public:
    virtual ~PhysicsJoint();

    PhysicsBody* getBodyA() const { return _bodyA; }
    PhysicsBody* getBodyB() const { return _bodyB; }
    PhysicsWorld* getWorld() const { return _world; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    cpConstraint* getChipmunkConstraint() const { return _constraint; }
    ScriptIdentity& scriptIdentity() { return _scriptIdentity; }
    // Whether Chipmunk can solve the joint with its bodies' present masses: it aborts on one it
    // cannot, so the world keeps such a joint out of the simulation until it can.
    bool isSolvable() const;

protected:
    PhysicsJoint() = default;
    // Two different bodies, and a constraint made for them; false (nothing kept) otherwise.
    bool init(PhysicsBody* a, PhysicsBody* b, cpConstraint* constraint);
    static bool bodiesAcceptable(PhysicsBody* a, PhysicsBody* b, const char* what);
    // The new joint, or null (it is deleted) when init refuses.
    template <class Joint>
    static Joint* constructed(Joint* joint, PhysicsBody* a, PhysicsBody* b, cpConstraint* constraint) {
        if (joint->init(a, b, constraint))
            return joint;
        delete joint;
        return nullptr;
    }

private:
    friend class PhysicsWorld;
    void setWorld(PhysicsWorld* world) { _world = world; }

    PhysicsBody* _bodyA = nullptr;
    PhysicsBody* _bodyB = nullptr;
    PhysicsWorld* _world = nullptr;
    cpConstraint* _constraint = nullptr;
    int _tag = 0;
    ScriptIdentity _scriptIdentity;
};

// The two bodies turn about one point (given in the world's frame).
class PhysicsJointPin : public PhysicsJoint {
public:
    static PhysicsJointPin* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot);
};

// The two anchors (each in its body's frame) keep their distance.
class PhysicsJointDistance : public PhysicsJoint {
public:
    static PhysicsJointDistance* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB);
    float getDistance() const;
};

} // namespace cocos2d
