#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace cocos2d {

class PhysicsBody;

// A collision shape of a physics body: one or more Chipmunk shapes (an edge box is four
// segments) with the shape's material, area, mass and moment. The body it belongs to places it
// in a world; a shape belongs to one body at a time.
class PhysicsShape : public Ref {
public:
    enum class Type { UNKNOWN, CIRCLE, BOX, POLYGON, EDGESEGMENT, EDGEBOX, EDGEPOLYGON, EDGECHAIN };

    Type getType() const { return _type; }
    PhysicsBody* getBody() const { return _body; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    float getArea() const { return _area; }
    float getMass() const { return _mass; }
    // The moment follows the mass (same geometry); the body takes the new sums.
    void setMass(float mass);
    float getMoment() const { return _moment; }
    const PhysicsMaterial& getMaterial() const { return _material; }
    float getDensity() const { return _material.density; }
    float getRestitution() const { return _material.restitution; }
    float getFriction() const { return _material.friction; }
    void setRestitution(float restitution);
    void setFriction(float friction);
    // Where the shape sits in its body's frame, and its centre of mass there.
    virtual Vec2 getOffset() const { return Vec2::ZERO; }
    virtual Vec2 getCenter() const { return getOffset(); }

    // Moves the `count` points in place so that their centre is `center`. Null or no points:
    // nothing happens; nothing beyond `count` is touched.
    static void recenterPoints(Vec2* points, int count, const Vec2& center = Vec2::ZERO);
    // The centre of mass of the polygon; zero for points Chipmunk cannot take.
    static Vec2 getPolyonCenter(const Vec2* points, int count);

    const std::vector<cpShape*>& getChipmunkShapes() const { return _chipmunkShapes; }
    // The shape a Chipmunk shape of this engine belongs to.
    static PhysicsShape* fromChipmunk(const cpShape* shape);

protected:
    PhysicsShape(Type type, const PhysicsMaterial& material);
    ~PhysicsShape() override;

    // Takes ownership of a new Chipmunk shape (null is ignored: the caller answers false).
    bool adopt(cpShape* shape);
    // Sets area, mass (density times area) and moment from the subclass's geometry.
    void setGeometry(float area);
    // Copies at most `capacity` of `points` to `out` (nothing for null); answers how many.
    static int copyPoints(const std::vector<Vec2>& points, Vec2* out, int capacity);
    // The moment of this geometry for a mass; 0 for edges.
    virtual float momentForMass(float mass) const { return 0.0f; }

private:
    friend class PhysicsBody;
    void setBody(PhysicsBody* body);

    Type _type;
    PhysicsMaterial _material;
    PhysicsBody* _body = nullptr;
    std::vector<cpShape*> _chipmunkShapes;
    float _area = 0.0f;
    float _mass = 0.0f;
    float _moment = 0.0f;
    int _tag = 0;
};

} // namespace cocos2d
