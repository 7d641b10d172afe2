#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// The root of a tree the Director runs; its content size is the window's design size.
class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);
    // A scene with a physics world, stepped every frame while the scene runs.
    static Scene* createWithPhysics();

    bool init() override;
    bool initWithSize(const Size& size);
    bool initWithPhysics();
    // Null for a scene made without physics.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }

    void onEnter() override;

protected:
    Scene();
    ~Scene() override;

private:
    PhysicsWorld* _physicsWorld = nullptr;
};

} // namespace cocos2d
