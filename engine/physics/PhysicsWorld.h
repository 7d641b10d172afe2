#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/base/ScriptIdentity.h"
#include "engine/base/data/Vector.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsRayCastInfo.h"

struct cpArbiter;
struct cpSpace;

namespace cocos2d {

class PhysicsBody;
class PhysicsContact;
class PhysicsJoint;
class PhysicsShape;
class PhysicsWorld;
class Scene;

// A query callback answers whether the query goes on to the next shape.
using PhysicsQueryPointCallbackFunc = std::function<bool(PhysicsWorld& world, PhysicsShape& shape, void* data)>;
using PhysicsQueryRectCallbackFunc = PhysicsQueryPointCallbackFunc;
using PhysicsRayCastCallbackFunc = std::function<bool(PhysicsWorld& world, const PhysicsRayCastInfo& info, void* data)>;

// The simulation of a physics scene: a Chipmunk space that the scene steps every frame. It
// retains its bodies, owns the joints added to it, and tells the contact listeners (through
// the director's event dispatcher) when shapes begin, keep and stop touching.
//
// While Chipmunk steps or runs a query the space is locked: bodies, shapes and joints added or
// removed then (from a contact listener, say) are added or removed right after it.
class PhysicsWorld {
public:
    static const int DEBUGDRAW_NONE = 0x00;
    static const int DEBUGDRAW_SHAPE = 0x01;
    static const int DEBUGDRAW_JOINT = 0x02;
    static const int DEBUGDRAW_CONTACT = 0x04;
    static const int DEBUGDRAW_ALL = DEBUGDRAW_SHAPE | DEBUGDRAW_JOINT | DEBUGDRAW_CONTACT;

    ~PhysicsWorld();

    Scene* getScene() const { return _scene; }
    Vec2 getGravity() const;
    void setGravity(const Vec2& gravity);
    float getSpeed() const { return _speed; }
    void setSpeed(float speed);
    // Kept for scripts; this engine draws no physics debug layer.
    int getDebugDrawMask() const { return _debugDrawMask; }
    void setDebugDrawMask(int mask) { _debugDrawMask = mask; }

    // Bodies are added by the nodes that carry them when those enter the scene.
    void addBody(PhysicsBody* body);
    // Also deletes the joints of the body that were added to this world.
    void removeBody(PhysicsBody* body);
    void removeAllBodies();
    const Vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    PhysicsBody* getBody(int tag) const;

    void addJoint(PhysicsJoint* joint);
    void removeJoint(PhysicsJoint* joint, bool destroy = true);
    const std::vector<PhysicsJoint*>& getAllJoints() const { return _joints; }

    // The shapes under the point, in the order they were made, until `func` answers false.
    void queryPoint(const PhysicsQueryPointCallbackFunc& func, const Vec2& point, void* data);
    // The shapes whose bounds meet the rectangle, in the order they were made, until false.
    void queryRect(const PhysicsQueryRectCallbackFunc& func, const Rect& rect, void* data);
    // The hits along the segment, nearest first, until `func` answers false.
    void rayCast(const PhysicsRayCastCallbackFunc& func, const Vec2& point1, const Vec2& point2, void* data);

    // Advances the simulation by `delta` seconds times the speed, in steps of at most 1/60 s
    // (at most 8 of them: a long stall slows the world instead of letting bodies tunnel), then
    // moves the bodies' nodes to their bodies.
    void update(float delta);
    bool isLocked() const;
    // Scripts' values of the world are released with it (it goes with its scene).
    ScriptIdentity& scriptIdentity() { return _scriptIdentity; }

private:
    friend class Scene;
    friend class PhysicsBody;
    friend class PhysicsJoint;

    explicit PhysicsWorld(Scene* scene);
    static PhysicsWorld* construct(Scene* scene);

    void addShapes(PhysicsShape* shape);
    void reindexStatic(PhysicsBody* body);
    void forgetJoint(PhysicsJoint* joint);
    // Runs `change` now, or right after the current step or query when the space is locked.
    void whenUnlocked(std::function<void()> change);
    static void runDeferred(cpSpace* space, void* key, void* data);
    void doAddBody(PhysicsBody* body);
    void doRemoveBody(PhysicsBody* body);
    void doAddJoint(PhysicsJoint* joint);
    // Puts the joint's constraint in the space while Chipmunk can solve it, out while not.
    void placeJoint(PhysicsJoint* joint);
    void followBodies();

    static unsigned char onBegin(cpArbiter* arbiter, cpSpace* space, void* data);
    static unsigned char onPreSolve(cpArbiter* arbiter, cpSpace* space, void* data);
    static void onPostSolve(cpArbiter* arbiter, cpSpace* space, void* data);
    static void onSeparate(cpArbiter* arbiter, cpSpace* space, void* data);
    // Hands the contact to the listeners in its new phase; answers their verdict.
    bool dispatch(PhysicsContact& contact, int code, cpArbiter* arbiter);

    Scene* _scene;
    cpSpace* _space = nullptr;
    Vector<PhysicsBody*> _bodies;
    std::vector<PhysicsJoint*> _joints;
    std::vector<std::function<void()>> _deferred;
    std::unordered_set<PhysicsContact*> _contacts;
    float _speed = 1.0f;
    int _debugDrawMask = DEBUGDRAW_NONE;
    bool _destroying = false;
    ScriptIdentity _scriptIdentity;
};

} // namespace cocos2d
