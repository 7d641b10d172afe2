#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics3d/Physics3DBackend.h"

namespace cocos2d {

// A Bullet collision shape and what it points into, which lives as long as the shape.
class BulletShape final : public Physics3DShapeBackend {
public:
    explicit BulletShape(std::unique_ptr<btCollisionShape> shape) : _shape(std::move(shape)) {}
    BulletShape(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btStridingMeshInterface> mesh)
        : _mesh(std::move(mesh)), _shape(std::move(shape)) {}
    BulletShape(std::unique_ptr<btCollisionShape> shape, std::vector<unsigned char> heights)
        : _heights(std::move(heights)), _shape(std::move(shape)) {}

    // Every backend shape is one of these: the module makes them all.
    static btCollisionShape* of(const Physics3DShapeBackend& shape) {
        return static_cast<const BulletShape&>(shape)._shape.get();
    }

private:
    std::unique_ptr<btStridingMeshInterface> _mesh;
    std::vector<unsigned char> _heights;
    // Goes first.
    std::unique_ptr<btCollisionShape> _shape;
};

std::unique_ptr<Physics3DShapeBackend> makeBulletBox(const Vec3& halfExtents);
std::unique_ptr<Physics3DShapeBackend> makeBulletSphere(float radius);
std::unique_ptr<Physics3DShapeBackend> makeBulletMesh(const Vec3* vertices, int numTriangles);
std::unique_ptr<Physics3DShapeBackend> makeBulletHeightfield(const Physics3DHeightfieldSetup& setup);
std::unique_ptr<Physics3DShapeBackend>
makeBulletCompound(const std::vector<std::pair<const Physics3DShapeBackend*, Mat4>>& children);

} // namespace cocos2d
