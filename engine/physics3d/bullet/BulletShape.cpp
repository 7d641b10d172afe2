/*
 * Each maker builds a Bullet collision shape from engine data and wraps it in a BulletShape. The
 * wrapper also keeps any buffer the shape reads from: the triangle mesh, or the copied heights. A
 * compound points at its children's Bullet shapes without owning them.
 */
#include "engine/physics3d/bullet/BulletShape.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics3d/bullet/BulletMath.h"

namespace cocos2d {

std::unique_ptr<Physics3DShapeBackend> makeBulletBox(const Vec3& halfExtents) {
    return std::make_unique<BulletShape>(std::make_unique<btBoxShape>(toBullet(halfExtents)));
}

std::unique_ptr<Physics3DShapeBackend> makeBulletSphere(float radius) {
    return std::make_unique<BulletShape>(std::make_unique<btSphereShape>(radius));
}

std::unique_ptr<Physics3DShapeBackend> makeBulletMesh(const Vec3* vertices, int numTriangles) {
    auto mesh = std::make_unique<btTriangleMesh>();
    for (int i = 0; i < numTriangles; ++i) {
        // Triangle i uses the vertices 3i, 3i+1 and 3i+2; triangle 2 uses 6, 7 and 8.
        const Vec3* triangle = vertices + 3 * i;
        mesh->addTriangle(toBullet(triangle[0]), toBullet(triangle[1]), toBullet(triangle[2]));
    }
    // Builds the bounding volume hierarchy at once, with quantized bounds. The shape reads from
    // mesh, so both go into the wrapper.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    return std::make_unique<BulletShape>(std::move(shape), std::move(mesh));
}

std::unique_ptr<Physics3DShapeBackend> makeBulletHeightfield(const Physics3DHeightfieldSetup& setup) {
    // Counted in size_t so width times length cannot overflow int. A 4096 by 4096 field is
    // 16,777,216 heights, which is 67,108,864 bytes with floats.
    const size_t count = static_cast<size_t>(setup.width) * static_cast<size_t>(setup.length);
    const auto* bytes = static_cast<const unsigned char*>(setup.heights);
    // A copy, so the caller's buffer may go away once this returns.
    std::vector<unsigned char> heights(bytes, bytes + count * (setup.floatData ? sizeof(float) : 1));
    // A vector's buffer keeps its address when the vector is moved.
    auto field = std::make_unique<btHeightfieldTerrainShape>(
        setup.width, setup.length, heights.data(), setup.heightScale, setup.minHeight, setup.maxHeight, 1,
        setup.floatData ? PHY_FLOAT : PHY_UCHAR, setup.flipQuadEdges);
    field->setUseDiamondSubdivision(setup.diamondSubdivision);
    return std::make_unique<BulletShape>(std::move(field), std::move(heights));
}

std::unique_ptr<Physics3DShapeBackend>
makeBulletCompound(const std::vector<std::pair<const Physics3DShapeBackend*, Mat4>>& children) {
    auto compound = std::make_unique<btCompoundShape>();
    for (const auto& [child, transform] : children)
        compound->addChildShape(toBullet(transform), BulletShape::of(*child));
    return std::make_unique<BulletShape>(std::move(compound));
}

} // namespace cocos2d
