#pragma once

// The edge shapes: segments with a border width (their radius) and no inside. They have no
// mass; the bodies made of them are static.

#include <vector>

#include "engine/math/Size.h"
#include "engine/physics/PhysicsShape.h"

namespace cocos2d {

class PhysicsShapeEdgeSegment : public PhysicsShape {
public:
    static PhysicsShapeEdgeSegment* create(const Vec2& a, const Vec2& b,
                                           const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                           float border = 1.0f);
    Vec2 getPointA() const { return _a; }
    Vec2 getPointB() const { return _b; }
    Vec2 getCenter() const override { return (_a + _b) * 0.5f; }

protected:
    PhysicsShapeEdgeSegment(const PhysicsMaterial& material) : PhysicsShape(Type::EDGESEGMENT, material) {}

private:
    Vec2 _a;
    Vec2 _b;
};

// Segments between consecutive points; `closed` adds the one from the last point to the first.
class PhysicsShapeEdgePoints : public PhysicsShape {
public:
    int getPointsCount() const { return static_cast<int>(_points.size()); }
    // Writes at most `capacity` points to `outPoints` (nothing for null); answers how many.
    int getPoints(Vec2* outPoints, int capacity) const;
    Vec2 getCenter() const override;

protected:
    PhysicsShapeEdgePoints(Type type, const PhysicsMaterial& material) : PhysicsShape(type, material) {}
    bool initEdges(const Vec2* points, int count, float border, bool closed, const char* what);

private:
    std::vector<Vec2> _points;
};

class PhysicsShapeEdgePolygon : public PhysicsShapeEdgePoints {
public:
    static PhysicsShapeEdgePolygon* create(const Vec2* points, int count,
                                           const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                           float border = 1.0f);

protected:
    PhysicsShapeEdgePolygon(Type type, const PhysicsMaterial& material) : PhysicsShapeEdgePoints(type, material) {}
};

class PhysicsShapeEdgeBox : public PhysicsShapeEdgePolygon {
public:
    static PhysicsShapeEdgeBox* create(const Size& size,
                                       const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                       float border = 1.0f, const Vec2& offset = Vec2::ZERO);
    Vec2 getOffset() const override { return _offset; }

protected:
    PhysicsShapeEdgeBox(const PhysicsMaterial& material) : PhysicsShapeEdgePolygon(Type::EDGEBOX, material) {}

private:
    Vec2 _offset;
};

class PhysicsShapeEdgeChain : public PhysicsShapeEdgePoints {
public:
    static PhysicsShapeEdgeChain* create(const Vec2* points, int count,
                                         const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                         float border = 1.0f);

protected:
    PhysicsShapeEdgeChain(const PhysicsMaterial& material) : PhysicsShapeEdgePoints(Type::EDGECHAIN, material) {}
};

} // namespace cocos2d
