/*
 * Makes collision shapes. Each factory checks its inputs, asks the physics backend for the shape,
 * and wraps what it answers in an autoreleased Physics3DShape through adopt. Bad input, a missing
 * backend or a failed backend call each give null. A compound shape also retains its non-null
 * children, since the backend compound refers to their backends.
 */
#include "engine/physics3d/Physics3DShape.h"

#include <cmath>
#include <new>

#include "engine/physics3d/Physics3DBackend.h"

namespace cocos2d {

namespace {

// Zero, negative, NaN and infinity all fail, so a box or sphere never gets an empty or unbounded
// size.
bool positiveFinite(float value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

Physics3DShape::~Physics3DShape() = default;

Physics3DShape* Physics3DShape::adopt(ShapeType type, std::unique_ptr<Physics3DShapeBackend> backend) {
    // A null from the backend becomes a null shape instead of an empty wrapper.
    if (!backend)
        return nullptr;
    auto* result = new (std::nothrow) Physics3DShape();
    if (!result)
        return nullptr;
    result->_type = type;
    result->_backend = std::move(backend);
    // The backend is owned by the wrapper from here on; a caller that keeps the shape must retain
    // it.
    result->autorelease();
    return result;
}

Physics3DShape* Physics3DShape::createBox(const Vec3& extent) {
    if (!positiveFinite(extent.x) || !positiveFinite(extent.y) || !positiveFinite(extent.z))
        return nullptr;
    const Physics3DBackend* backend = physics3DBackend();
    // The backend takes half extents: a box of extent (2,4,6) is made with (1,2,3).
    return backend ? adopt(ShapeType::BOX, backend->createBox(extent * 0.5f)) : nullptr;
}

Physics3DShape* Physics3DShape::createSphere(float radius) {
    if (!positiveFinite(radius))
        return nullptr;
    const Physics3DBackend* backend = physics3DBackend();
    return backend ? adopt(ShapeType::SPHERE, backend->createSphere(radius)) : nullptr;
}

Physics3DShape* Physics3DShape::createMesh(const Vec3* triangles, int numTriangles) {
    if (!triangles || numTriangles <= 0)
        return nullptr;
    const Physics3DBackend* backend = physics3DBackend();
    return backend ? adopt(ShapeType::MESH, backend->createMesh(triangles, numTriangles)) : nullptr;
}

Physics3DShape* Physics3DShape::createHeightfield(int heightStickWidth, int heightStickLength,
                                                  const void* heightfieldData, float heightScale, float minHeight,
                                                  float maxHeight, bool useFloatData, bool flipQuadEdges,
                                                  bool useDiamondSubdivision) {
    // A side needs at least 2 posts to make one cell and at most kMaxHeightfieldSide. minHeight
    // may equal maxHeight, which gives a flat field.
    if (!heightfieldData || heightStickWidth < 2 || heightStickLength < 2 || heightStickWidth > kMaxHeightfieldSide ||
        heightStickLength > kMaxHeightfieldSide || !std::isfinite(heightScale) || !std::isfinite(minHeight) ||
        !std::isfinite(maxHeight) || minHeight > maxHeight)
        return nullptr;
    const Physics3DBackend* backend = physics3DBackend();
    if (!backend)
        return nullptr;
    Physics3DHeightfieldSetup setup;
    setup.width = heightStickWidth;
    setup.length = heightStickLength;
    setup.heights = heightfieldData;
    setup.heightScale = heightScale;
    setup.minHeight = minHeight;
    setup.maxHeight = maxHeight;
    setup.floatData = useFloatData;
    setup.flipQuadEdges = flipQuadEdges;
    setup.diamondSubdivision = useDiamondSubdivision;
    Physics3DShape* shape = adopt(ShapeType::HEIGHT_FIELD, backend->createHeightfield(setup));
    // Recorded only once the backend shape exists.
    if (shape)
        shape->_diamondSubdivision = useDiamondSubdivision;
    return shape;
}

Physics3DShape* Physics3DShape::createCompoundShape(const std::vector<std::pair<Physics3DShape*, Mat4>>& shapes) {
    const Physics3DBackend* backend = physics3DBackend();
    if (!backend)
        return nullptr;
    std::vector<std::pair<const Physics3DShapeBackend*, Mat4>> children;
    for (const auto& [child, transform] : shapes) {
        // Null entries are skipped, so a list of only nulls asks the backend for an empty
        // compound.
        if (child)
            children.emplace_back(child->_backend.get(), transform);
    }
    Physics3DShape* result = adopt(ShapeType::COMPOUND, backend->createCompound(children));
    // When the backend answers null, no child has been retained yet, so nothing is left to
    // release.
    if (!result)
        return nullptr;
    for (const auto& entry : shapes) {
        // Retained in the same filtered order as the backend list, keeping every child alive as
        // long as the compound that refers to it.
        if (entry.first)
            result->_children.pushBack(entry.first);
    }
    return result;
}

} // namespace cocos2d
