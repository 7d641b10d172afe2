#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// The 3D physics world of a scene made with Scene::createWithPhysics. The stand-in keeps the
// world's settings; nothing simulates.
class Physics3DWorld : public Ref {
public:
    static Physics3DWorld* create();

    const Vec3& getGravity() const { return _gravity; }
    void setGravity(const Vec3& gravity) { _gravity = gravity; }
    bool isDebugDrawEnabled() const { return _debugDraw; }
    void setDebugDrawEnable(bool enabled) { _debugDraw = enabled; }

private:
    Physics3DWorld() = default;

    Vec3 _gravity{0.0f, -9.8f, 0.0f};
    bool _debugDraw = false;
};

} // namespace cocos2d
