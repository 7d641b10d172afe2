#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {

// A collision shape of a physics body. The stand-in holds the shape's data; nothing simulates.
class PhysicsShape : public Ref {
public:
    enum class Type { UNKNOWN, CIRCLE, BOX, POLYGON, EDGESEGMENT, EDGEBOX, EDGEPOLYGON, EDGECHAIN };

    static PhysicsShape* create(Type type);

    Type getType() const { return _type; }
    float getMass() const { return _mass; }
    void setMass(float mass) { _mass = mass; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    explicit PhysicsShape(Type type) : _type(type) {}

private:
    Type _type;
    float _mass = 0.0f;
    int _tag = 0;
};

} // namespace cocos2d
