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
// While the world works (a step, a query, a body's removal: anything during which Chipmunk may
// call a contact handler, or a query hands shapes to its callback) it is busy: bodies and joints
// added or removed then are queued and applied in order once the outermost of these ends, each
// checked again for still being due. Meanwhile the world holds its scene, so a handler may drop
// every other reference to it.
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

    // The world is busy while one of these lives; the last to end applies the queued changes,
    // then lets the scene go (which may delete the world). Code that hands the world's joints to
    // a script keeps one meanwhile: no joint is deleted (with a body's removal) until it ends.
    class Operation {
    public:
        explicit Operation(PhysicsWorld& world);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        PhysicsWorld& _world;
        Scene* _scene;
    };

private:
    friend class Scene;
    friend class PhysicsBody;
    friend class PhysicsJoint;

    explicit PhysicsWorld(Scene* scene);
    static PhysicsWorld* construct(Scene* scene);

    void addShapes(PhysicsShape* shape);
    void reindexStatic(PhysicsBody* body);
    void forgetJoint(PhysicsJoint* joint);
    // Runs `change` now (as an operation of its own), or queues it while the world is busy.
    void whenUnlocked(std::function<void()> change);
    void applyQueued();
    void doAddBody(PhysicsBody* body);
    // Whether the body's node runs in this world's scene.
    bool carriedHere(const PhysicsBody* body) const;
    void doRemoveBody(PhysicsBody* body);
    void doAddJoint(PhysicsJoint* joint);
    bool hasJoint(const PhysicsJoint* joint) const;
    // Takes the joint out at once (deleting it when `destroy`).
    void dropJoint(PhysicsJoint* joint, bool destroy);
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
    std::vector<std::function<void()>> _queued;
    int _busy = 0;
    std::unordered_set<PhysicsContact*> _contacts;
    float _speed = 1.0f;
    int _debugDrawMask = DEBUGDRAW_NONE;
    bool _destroying = false;
    ScriptIdentity _scriptIdentity;
};

} // namespace cocos2d
