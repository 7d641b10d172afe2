#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/data/Vector.h"
#include "engine/physics3d/Physics3DObject.h"

namespace cocos2d {

class Physics3DComponent;
class Physics3DWorldBackend;

struct Physics3DWorldDes {
    Vec3 gravity{0, -9.8f, 0};
};

// A discrete dynamics world (a scene made with Scene::createWithPhysics has one, stepped with
// the frames while the scene runs). It retains the objects and components added to it; each step
// brings the components' nodes and bodies together (Physics3DComponent) and then reports every
// contact manifold between two objects to the collision callbacks of both.
class Physics3DWorld : public Ref {
public:
    struct HitResult {
        Vec3 hitPosition;
        Vec3 hitNormal;
        Physics3DObject* hitObj = nullptr;
    };

    // Without a description: the defaults of Physics3DWorldDes. Null where the physics engine is
    // missing (Physics3DBackend.h).
    static Physics3DWorld* create(Physics3DWorldDes* info = nullptr);

    ~Physics3DWorld() override;

    void addPhysics3DObject(Physics3DObject* object);
    void removePhysics3DObject(Physics3DObject* object);
    void removeAllPhysics3DObjects();
    // The component's object joins (leaves) the world with it.
    void addPhysics3DComponent(Physics3DComponent* component);
    void removePhysics3DComponent(Physics3DComponent* component);
    const Vector<Physics3DObject*>& getPhysicsObjects() const { return _objects; }

    void setGravity(const Vec3& gravity);
    Vec3 getGravity() const;
    // Nothing is drawn; the setting is kept.
    bool isDebugDrawEnabled() const { return _debugDraw; }
    void setDebugDrawEnable(bool enabled) { _debugDraw = enabled; }
    // One step of `dt` seconds (in fixed 1/60 s sub-steps); dt that is not positive and finite
    // does nothing.
    void stepSimulate(float dt);
    // The closest object on the segment; `result` filled on a hit.
    bool rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result);

private:
    Physics3DWorld();
    bool init(const Physics3DWorldDes& info);
    void reportCollisions();
    void forgetComponentsOf(Physics3DObject* object);

    std::unique_ptr<Physics3DWorldBackend> _world;
    Vector<Physics3DObject*> _objects;
    // Each of them has its object in the world.
    Vector<Physics3DComponent*> _components;
    bool _debugDraw = false;
};

} // namespace cocos2d
