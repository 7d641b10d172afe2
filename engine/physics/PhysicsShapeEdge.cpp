/*
 * Builds the massless edge shapes: a single segment, and closed polygons, boxes and open chains
 * made of one Chipmunk segment per pair of consecutive points. Each factory checks material and
 * border first, then hands autoreleasedIfInitialised the new shape and a lambda whose boolean
 * result reports whether initialisation succeeded. Nothing here calls setGeometry, so area, mass
 * and moment keep their zero starting values.
 */
#include "engine/physics/PhysicsShapeEdge.h"

#include <algorithm>
#include <new>

#include "engine/physics/PhysicsChipmunk.h"
#include "engine/physics/PhysicsInput.h"

namespace cocos2d {

using namespace physics_chipmunk;
using namespace physics_input;

namespace {

// The border is the radius of every Chipmunk segment, so it gets the same extent check as a
// circle's radius.
bool edgeArgumentsAcceptable(const PhysicsMaterial& material, float border, const char* what) {
    return materialAcceptable(material, what) && extentAcceptable(border, what);
}

} // namespace

PhysicsShapeEdgeSegment* PhysicsShapeEdgeSegment::create(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                                         float border) {
    const char* what = "PhysicsShapeEdgeSegment::create";
    if (!edgeArgumentsAcceptable(material, border, what) || !pointAcceptable(a, what) || !pointAcceptable(b, what))
        return nullptr;
    return autoreleasedIfInitialised(new (std::nothrow) PhysicsShapeEdgeSegment(material),
                                     [&](PhysicsShapeEdgeSegment* shape) {
                                         shape->_a = a;
                                         shape->_b = b;
                                         return shape->adopt(cpSegmentShapeNew(nullptr, toCp(a), toCp(b), border));
                                     });
}

bool PhysicsShapeEdgePoints::initEdges(const Vec2* points, int count, float border, bool closed, const char* what) {
    // At least two points are needed for one segment.
    if (!pointsAcceptable(points, count, 2, what))
        return false;
    _points.assign(points, points + count);
    // Closed shapes get one segment per point, the last wrapping to the first through the modulo;
    // open chains get one fewer. Example: four corners give 0-1, 1-2, 2-3, 3-0; a three-point
    // chain gives 0-1, 1-2.
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Vec2& a = _points[static_cast<size_t>(i)];
        const Vec2& b = _points[static_cast<size_t>((i + 1) % count)];
        // A failed segment fails the whole shape; segments adopted before it stay with the shape.
        if (!adopt(cpSegmentShapeNew(nullptr, toCp(a), toCp(b), border)))
            return false;
    }
    return true;
}

int PhysicsShapeEdgePoints::getPoints(Vec2* outPoints, int capacity) const {
    return copyPoints(_points, outPoints, capacity);
}

Vec2 PhysicsShapeEdgePoints::getCenter() const {
    Vec2 sum;
    for (const Vec2& point : _points)
        sum += point;
    // The plain mean of the points, not an area centroid; an empty list returns the untouched sum
    // instead of dividing by zero.
    return _points.empty() ? sum : sum * (1.0f / static_cast<float>(_points.size()));
}

PhysicsShapeEdgePolygon* PhysicsShapeEdgePolygon::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                         float border) {
    const char* what = "PhysicsShapeEdgePolygon::create";
    if (!edgeArgumentsAcceptable(material, border, what))
        return nullptr;
    // The point list is checked only inside initEdges, so bad points fail after allocation.
    return autoreleasedIfInitialised(
        new (std::nothrow) PhysicsShapeEdgePolygon(Type::EDGEPOLYGON, material),
        [&](PhysicsShapeEdgePolygon* shape) { return shape->initEdges(points, count, border, true, what); });
}

PhysicsShapeEdgeBox* PhysicsShapeEdgeBox::create(const Size& size, const PhysicsMaterial& material, float border,
                                                 const Vec2& offset) {
    const char* what = "PhysicsShapeEdgeBox::create";
    if (!edgeArgumentsAcceptable(material, border, what) || !sizeAcceptable(size, what) ||
        !pointAcceptable(offset, what))
        return nullptr;
    const float w = size.width / 2.0f;
    const float h = size.height / 2.0f;
    // Corners are centred on the offset and listed round the box, so consecutive corners form its
    // sides. Example: size 4x2, offset (1,0) gives (-1,-1), (-1,1), (3,1), (3,-1).
    const Vec2 corners[4] = {offset + Vec2(-w, -h), offset + Vec2(-w, h), offset + Vec2(w, h), offset + Vec2(w, -h)};
    return autoreleasedIfInitialised(new (std::nothrow) PhysicsShapeEdgeBox(material), [&](PhysicsShapeEdgeBox* shape) {
        // Kept only for getOffset; the stored points already include it.
        shape->_offset = offset;
        return shape->initEdges(corners, 4, border, true, what);
    });
}

PhysicsShapeEdgeChain* PhysicsShapeEdgeChain::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                     float border) {
    const char* what = "PhysicsShapeEdgeChain::create";
    if (!edgeArgumentsAcceptable(material, border, what))
        return nullptr;
    // Open: no segment joins the last point back to the first.
    return autoreleasedIfInitialised(
        new (std::nothrow) PhysicsShapeEdgeChain(material),
        [&](PhysicsShapeEdgeChain* shape) { return shape->initEdges(points, count, border, false, what); });
}

} // namespace cocos2d
