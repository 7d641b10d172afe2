#pragma once

#include <memory>

#include "engine/2d/Node.h"

namespace cocos2d {

class Camera;
class NavMesh;
class Physics3DWorld;
class PhysicsWorld;

// The root of a tree the Director runs; its content size is the window's design size. A scene
// made with physics owns a 2D and a 3D physics world; it may hold a navigation mesh and the
// cameras their debug drawing uses (all retained while held). Both worlds step every frame while
// the scene runs, the 2D world first. The 3D world is made when it is first asked for: the
// physics engine behind it is loaded on first use (engine/physics3d/Physics3DBackend.h).
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);
    static Scene* createWithPhysics();

    bool init() override;
    bool initWithSize(const Size& size);
    bool initWithPhysics();

    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld.get(); }
    // Null for a scene made without physics, and where the 3D physics engine is missing.
    Physics3DWorld* getPhysics3DWorld();
    NavMesh* getNavMesh() const { return _navMesh; }
    // Null for none.
    void setNavMesh(NavMesh* navMesh);
    Camera* getNavMeshDebugCamera() const { return _navMeshDebugCamera; }
    void setNavMeshDebugCamera(Camera* camera);
    Camera* getPhysics3DDebugCamera() const { return _physics3DDebugCamera; }
    void setPhysics3DDebugCamera(Camera* camera);

protected:
    Scene();
    ~Scene() override;
    void runningChanged() override;

private:
    void stepPhysics(float delta);

    std::unique_ptr<PhysicsWorld> _physicsWorld;
    Physics3DWorld* _physics3DWorld = nullptr;
    NavMesh* _navMesh = nullptr;
    Camera* _navMeshDebugCamera = nullptr;
    Camera* _physics3DDebugCamera = nullptr;
};

} // namespace cocos2d
