#pragma once

// The physics engine behind the Physics3D classes (Bullet) lives in a module of its own beside
// the executable, kPhysics3DModuleFile, opened when the first world, shape or body is made: a
// start does not load Bullet's libraries, and where the module or Bullet is missing those
// creations answer null, the reason logged once.
//
// The module exports one C function, kPhysics3DModuleEntry (`const Physics3DBackend* entry(unsigned version)`), that
// answers its Physics3DBackend: the factory of the worlds, shapes and bodies below. Program and module are built from
// this header in one build; the version both sides check turns away a module left over from another build (raise it
// whenever these classes change). The module's code is in engine/physics3d/bullet/; no other file sees a Bullet header.
// The module constructs no engine type that has code of its own (a Mat4 is only read or written into).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/physics3d/Physics3DObject.h"

namespace cocos2d {

// A collision shape. What a shape is made from is copied; the children of a compound shape must
// outlive it.
class Physics3DShapeBackend {
public:
    virtual ~Physics3DShapeBackend() = default;
};

// A rigid body. Its shape must outlive it, and it must leave its world before it goes.
class Physics3DBodyBackend {
public:
    virtual ~Physics3DBodyBackend() = default;

    virtual void getWorldTransform(Mat4* transform) const = 0;
    // Moves the body there at once (a rotation and a translation); wakes it up.
    virtual void setWorldTransform(const Mat4& transform) = 0;
    virtual float getInvMass() const = 0;
    virtual Vec3 getLocalInertia() const = 0;
    virtual Vec3 getLinearVelocity() const = 0;
    // Wakes the body up.
    virtual void setLinearVelocity(const Vec3& velocity) = 0;
    // Radians per second about each axis.
    virtual Vec3 getAngularVelocity() const = 0;
    // Wakes the body up.
    virtual void setAngularVelocity(const Vec3& velocity) = 0;
    virtual bool isSleepingAllowed() const = 0;
};

struct Physics3DRayHit {
    Vec3 position;
    Vec3 normal;
    Physics3DObject* object = nullptr;
};

// A discrete dynamics world. It keeps the bodies added to it (not owned).
class Physics3DWorldBackend {
public:
    // Whether the collisions of an object are reported.
    using CollisionFilter = std::function<bool(const Physics3DObject&)>;

    virtual ~Physics3DWorldBackend() = default;

    virtual void addBody(Physics3DBodyBackend& body) = 0;
    virtual void removeBody(Physics3DBodyBackend& body) = 0;
    virtual void setGravity(const Vec3& gravity) = 0;
    virtual Vec3 getGravity() const = 0;
    // `dt` seconds in fixed 1/60 s sub-steps, at most `maxSubSteps` of them.
    virtual void step(float dt, int maxSubSteps) = 0;
    // The closest body on the segment; `hit` filled on a hit.
    virtual bool rayCast(const Vec3& from, const Vec3& to, Physics3DRayHit* hit) const = 0;
    // The contact manifolds after the last step between two objects of which `reported` takes
    // at least one.
    virtual std::vector<Physics3DCollisionInfo> collisions(const CollisionFilter& reported) const = 0;
};

struct Physics3DHeightfieldSetup {
    int width = 0;
    int length = 0;
    // width * length floats (floatData) or bytes.
    const void* heights = nullptr;
    float heightScale = 1;
    float minHeight = 0;
    float maxHeight = 0;
    bool floatData = false;
    bool flipQuadEdges = false;
    bool diamondSubdivision = false;
};

struct Physics3DBodySetup {
    // 0: a static body.
    float mass = 0;
    // Zero: computed from the shape for a body with mass and a shape.
    Vec3 localInertia;
    // Null: a body that collides with nothing.
    const Physics3DShapeBackend* shape = nullptr;
    Mat4 transform;
    bool disableSleep = false;
    // What rays and collisions report for the body.
    Physics3DObject* owner = nullptr;
};

// The module's factory. Sizes and data are checked by the engine classes before they get here.
class Physics3DBackend {
public:
    virtual std::unique_ptr<Physics3DWorldBackend> createWorld(const Vec3& gravity) const = 0;
    virtual std::unique_ptr<Physics3DShapeBackend> createBox(const Vec3& halfExtents) const = 0;
    virtual std::unique_ptr<Physics3DShapeBackend> createSphere(float radius) const = 0;
    // The vertices of numTriangles triangles, three each.
    virtual std::unique_ptr<Physics3DShapeBackend> createMesh(const Vec3* vertices, int numTriangles) const = 0;
    virtual std::unique_ptr<Physics3DShapeBackend> createHeightfield(const Physics3DHeightfieldSetup& setup) const = 0;
    virtual std::unique_ptr<Physics3DShapeBackend>
    createCompound(const std::vector<std::pair<const Physics3DShapeBackend*, Mat4>>& children) const = 0;
    virtual std::unique_ptr<Physics3DBodyBackend> createBody(const Physics3DBodySetup& setup) const = 0;

protected:
    ~Physics3DBackend() = default;
};

constexpr unsigned kPhysics3DBackendVersion = 3;

constexpr const char* kPhysics3DModuleFile = "libzant-physics3d.so";
constexpr const char* kPhysics3DModuleEntry = "zant_physics3d_backend";

// The backend of the module beside the executable, opened on the first call; null when it cannot
// be opened, which is logged (with the reason) on that call only.
const Physics3DBackend* physics3DBackend();

// Opens the module at `path`: its backend, or null and the reason in `failure`. A module that was
// opened stays loaded.
const Physics3DBackend* openPhysics3DModule(const std::string& path, std::string& failure);

} // namespace cocos2d
