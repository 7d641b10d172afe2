#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/data/Vector.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

class Physics3DShapeBackend;

// A collision shape. Creators answer null for sizes the physics engine cannot take (not positive,
// not finite, missing data) and where the physics engine is missing (Physics3DBackend.h).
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
    const Physics3DShapeBackend& getBackend() const { return *_backend; }
    // Compound shapes: the number of children.
    int getChildCount() const { return static_cast<int>(_children.size()); }
    // Height fields: whether the diamond subdivision is on.
    bool usesDiamondSubdivision() const { return _diamondSubdivision; }

private:
    Physics3DShape() = default;
    // Null when `backend` is.
    static Physics3DShape* adopt(ShapeType type, std::unique_ptr<Physics3DShapeBackend> backend);

    ShapeType _type = ShapeType::UNKNOWN;
    Vector<Physics3DShape*> _children;
    bool _diamondSubdivision = false;
    // Goes before the children it points to.
    std::unique_ptr<Physics3DShapeBackend> _backend;
};

} // namespace cocos2d
