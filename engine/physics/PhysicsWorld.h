#pragma once

#include "engine/math/Vec2.h"

namespace cocos2d {

class Scene;

// The 2D physics world of a scene made with Scene::createWithPhysics; the scene owns it. The
// stand-in keeps the world's settings; nothing simulates.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene) : _scene(scene) {}
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* getScene() const { return _scene; }
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }

private:
    Scene* _scene;
    Vec2 _gravity{0.0f, -98.0f};
    float _speed = 1.0f;
};

} // namespace cocos2d
