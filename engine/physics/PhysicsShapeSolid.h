#pragma once

// The shapes with an inside: circles, polygons and boxes. Their mass is density times area.

#include <vector>

#include "engine/math/Size.h"
#include "engine/physics/PhysicsShape.h"

namespace cocos2d {

class PhysicsShapeCircle : public PhysicsShape {
public:
    static PhysicsShapeCircle* create(float radius, const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2::ZERO);
    float getRadius() const { return _radius; }
    Vec2 getOffset() const override { return _offset; }

protected:
    PhysicsShapeCircle(const PhysicsMaterial& material) : PhysicsShape(Type::CIRCLE, material) {}
    bool init(float radius, const Vec2& offset);
    float momentForMass(float mass) const override;

private:
    float _radius = 0.0f;
    Vec2 _offset;
};

// A convex polygon (Chipmunk keeps the convex hull of the points given).
class PhysicsShapePolygon : public PhysicsShape {
public:
    static PhysicsShapePolygon* create(const Vec2* points, int count,
                                       const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                       const Vec2& offset = Vec2::ZERO);
    // Unsigned; 0 for points Chipmunk cannot take (fewer than three, not finite).
    static float calculateArea(const Vec2* points, int count);
    // About the origin of the points' frame moved by `offset`; 0 for points Chipmunk cannot take.
    static float calculateMoment(float mass, const Vec2* points, int count, const Vec2& offset = Vec2::ZERO);

    // The points as given, moved by the offset.
    int getPointsCount() const { return static_cast<int>(_points.size()); }
    Vec2 getPoint(int i) const;
    // Writes at most `capacity` points to `outPoints` (nothing for null); answers how many.
    int getPoints(Vec2* outPoints, int capacity) const;
    Vec2 getOffset() const override { return _offset; }
    Vec2 getCenter() const override;

protected:
    PhysicsShapePolygon(Type type, const PhysicsMaterial& material) : PhysicsShape(type, material) {}
    bool initPolygon(const Vec2* points, int count, const Vec2& offset, const char* what);
    float momentForMass(float mass) const override;

private:
    std::vector<Vec2> _points;
    Vec2 _offset;
};

class PhysicsShapeBox : public PhysicsShapePolygon {
public:
    static PhysicsShapeBox* create(const Size& size, const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                   const Vec2& offset = Vec2::ZERO);
    Size getSize() const { return _size; }

protected:
    PhysicsShapeBox(const PhysicsMaterial& material) : PhysicsShapePolygon(Type::BOX, material) {}

private:
    Size _size;
};

} // namespace cocos2d
