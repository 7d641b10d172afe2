#include "engine/physics3d/Physics3DWorld.h"

#include <new>

namespace cocos2d {

Physics3DWorld* Physics3DWorld::create() {
    Physics3DWorld* world = new (std::nothrow) Physics3DWorld();
    if (world)
        world->autorelease();
    return world;
}

} // namespace cocos2d
