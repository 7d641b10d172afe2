#include "engine/physics/PhysicsShape.h"

#include <new>

namespace cocos2d {

PhysicsShape* PhysicsShape::create(Type type) {
    auto* shape = new (std::nothrow) PhysicsShape(type);
    if (shape)
        shape->autorelease();
    return shape;
}

} // namespace cocos2d
