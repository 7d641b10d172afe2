#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

class btCollisionShape;
class btStridingMeshInterface;

namespace cocos2d {

// A collision shape over Bullet's. Creators answer null for sizes Bullet cannot take (not
// positive, not finite, missing data).
class Physics3DShape : public Ref {
public:
    enum class ShapeType { UNKNOWN = 0, BOX, SPHERE, CYLINDER, CAPSULE, CONVEX, MESH, HEIGHT_FIELD, COMPOUND };

    // `extent`: the full size along each axis.
    static Physics3DShape* createBox(const Vec3& extent);
    static Physics3DShape* createSphere(float radius);
    // The `numTriangles` triangles whose vertices are the first 3 * numTriangles at `triangles`.
    static Physics3DShape* createMesh(const Vec3* triangles, int numTriangles);
    // A height field of width by length heights at `heightfieldData` (floats with
    // `useFloatData`, otherwise bytes), copied.
    static Physics3DShape* createHeightfield(int heightStickWidth, int heightStickLength, const void* heightfieldData,
                                             float heightScale, float minHeight, float maxHeight, bool useFloatData,
                                             bool flipQuadEdges, bool useDiamondSubdivision = false);
    // Each (shape, transform) as one child; null shapes are left out. Children are retained.
    static Physics3DShape* createCompoundShape(const std::vector<std::pair<Physics3DShape*, Mat4>>& shapes);

    static constexpr int kMaxHeightfieldSide = 4096;

    ~Physics3DShape() override;

    ShapeType getShapeType() const { return _type; }
    btCollisionShape* getbtShape() const { return _shape.get(); }
    // Compound shapes: the number of children.
    int getChildCount() const { return static_cast<int>(_children.size()); }
    // Height fields: whether the diamond subdivision is on.
    bool usesDiamondSubdivision() const { return _diamondSubdivision; }

private:
    Physics3DShape() = default;
    static Physics3DShape* adopt(ShapeType type, btCollisionShape* shape);

    ShapeType _type = ShapeType::UNKNOWN;
    // What the shape points into lives as long as the shape.
    std::unique_ptr<btStridingMeshInterface> _mesh;
    std::vector<unsigned char> _heights;
    Vector<Physics3DShape*> _children;
    bool _diamondSubdivision = false;
    std::unique_ptr<btCollisionShape> _shape;
};

} // namespace cocos2d
