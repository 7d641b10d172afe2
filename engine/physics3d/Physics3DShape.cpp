#include "engine/physics3d/Physics3DShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>
#include <new>

#include "engine/physics3d/BulletMath.h"

namespace cocos2d {

namespace {

bool positiveFinite(float value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

Physics3DShape::~Physics3DShape() = default;

Physics3DShape* Physics3DShape::adopt(ShapeType type, btCollisionShape* shape) {
    auto* result = new (std::nothrow) Physics3DShape();
    if (!result) {
        delete shape;
        return nullptr;
    }
    result->_type = type;
    result->_shape.reset(shape);
    result->autorelease();
    return result;
}

Physics3DShape* Physics3DShape::createBox(const Vec3& extent) {
    if (!positiveFinite(extent.x) || !positiveFinite(extent.y) || !positiveFinite(extent.z))
        return nullptr;
    return adopt(ShapeType::BOX, new btBoxShape(toBullet(extent * 0.5f)));
}

Physics3DShape* Physics3DShape::createSphere(float radius) {
    if (!positiveFinite(radius))
        return nullptr;
    return adopt(ShapeType::SPHERE, new btSphereShape(radius));
}

Physics3DShape* Physics3DShape::createMesh(const Vec3* triangles, int numTriangles) {
    if (!triangles || numTriangles <= 0)
        return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>();
    for (int i = 0; i < numTriangles; ++i) {
        mesh->addTriangle(toBullet(triangles[3 * i]), toBullet(triangles[3 * i + 1]), toBullet(triangles[3 * i + 2]));
    }
    Physics3DShape* shape = adopt(ShapeType::MESH, new btBvhTriangleMeshShape(mesh.get(), true));
    if (shape)
        shape->_mesh = std::move(mesh);
    return shape;
}

Physics3DShape* Physics3DShape::createHeightfield(int heightStickWidth, int heightStickLength,
                                                  const void* heightfieldData, float heightScale, float minHeight,
                                                  float maxHeight, bool useFloatData, bool flipQuadEdges,
                                                  bool useDiamondSubdivision) {
    if (!heightfieldData || heightStickWidth < 2 || heightStickLength < 2 || heightStickWidth > kMaxHeightfieldSide ||
        heightStickLength > kMaxHeightfieldSide || !std::isfinite(heightScale) || !std::isfinite(minHeight) ||
        !std::isfinite(maxHeight) || minHeight > maxHeight)
        return nullptr;
    const size_t count = static_cast<size_t>(heightStickWidth) * static_cast<size_t>(heightStickLength);
    const auto* bytes = static_cast<const unsigned char*>(heightfieldData);
    std::vector<unsigned char> heights(bytes, bytes + count * (useFloatData ? sizeof(float) : 1));
    auto* field =
        new btHeightfieldTerrainShape(heightStickWidth, heightStickLength, heights.data(), heightScale, minHeight,
                                      maxHeight, 1, useFloatData ? PHY_FLOAT : PHY_UCHAR, flipQuadEdges);
    field->setUseDiamondSubdivision(useDiamondSubdivision);
    Physics3DShape* shape = adopt(ShapeType::HEIGHT_FIELD, field);
    if (shape) {
        // A vector's buffer keeps its address when the vector is moved.
        shape->_heights = std::move(heights);
        shape->_diamondSubdivision = useDiamondSubdivision;
    }
    return shape;
}

Physics3DShape* Physics3DShape::createCompoundShape(const std::vector<std::pair<Physics3DShape*, Mat4>>& shapes) {
    auto* compound = new btCompoundShape();
    Physics3DShape* result = adopt(ShapeType::COMPOUND, compound);
    if (!result)
        return nullptr;
    for (const auto& [child, transform] : shapes) {
        if (!child)
            continue;
        compound->addChildShape(toBullet(transform), child->getbtShape());
        result->_children.pushBack(child);
    }
    return result;
}

} // namespace cocos2d
