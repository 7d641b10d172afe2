/*
 * Builds the solid shapes, whose mass comes from density times area. Each factory checks the
 * material before allocating; the init step it passes to autoreleasedIfInitialised checks the
 * geometry, adopts one Chipmunk shape and then calls setGeometry. setGeometry asks the subclass's
 * momentForMass for the moment, so radius, offset and points are stored before it is called. Boxes
 * reuse the polygon path with four corners.
 */
#include "engine/physics/PhysicsShapeSolid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/physics/PhysicsChipmunk.h"
#include "engine/physics/PhysicsInput.h"

namespace cocos2d {

using namespace physics_chipmunk;
using namespace physics_input;

// --- circle ---

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    if (!materialAcceptable(material, "PhysicsShapeCircle::create"))
        return nullptr;
    return autoreleasedIfInitialised(new (std::nothrow) PhysicsShapeCircle(material),
                                     [&](PhysicsShapeCircle* shape) { return shape->init(radius, offset); });
}

bool PhysicsShapeCircle::init(float radius, const Vec2& offset) {
    // Radius and offset are checked here, after allocation, so bad values fail initialisation.
    if (!extentAcceptable(radius, "PhysicsShapeCircle::create") ||
        !pointAcceptable(offset, "PhysicsShapeCircle::create"))
        return false;
    _radius = radius;
    _offset = offset;
    if (!adopt(cpCircleShapeNew(nullptr, radius, toCp(offset))))
        return false;
    // A zero inner radius makes this the full disc, pi times radius squared: radius 2 gives about
    // 12.57.
    setGeometry(static_cast<float>(cpAreaForCircle(0.0, radius)));
    return true;
}

float PhysicsShapeCircle::momentForMass(float mass) const {
    // A solid disc turned about the body's origin, so the offset adds a parallel-axis term: mass
    // 2, radius 1 and offset (0,0) give 1, and offset (1,0) gives 3.
    return static_cast<float>(cpMomentForCircle(mass, 0.0, _radius, toCp(_offset)));
}

// --- polygon ---

PhysicsShapePolygon* PhysicsShapePolygon::create(const Vec2* points, int count, const PhysicsMaterial& material,
                                                 const Vec2& offset) {
    if (!materialAcceptable(material, "PhysicsShapePolygon::create"))
        return nullptr;
    return autoreleasedIfInitialised(
        new (std::nothrow) PhysicsShapePolygon(Type::POLYGON, material), [&](PhysicsShapePolygon* shape) {
            return shape->initPolygon(points, count, offset, "PhysicsShapePolygon::create");
        });
}

bool PhysicsShapePolygon::initPolygon(const Vec2* points, int count, const Vec2& offset, const char* what) {
    if (!polygonAcceptable(points, count, what) || !pointAcceptable(offset, what))
        return false;
    _offset = offset;
    // The offset is added to every stored point, so getPoints, getCenter and the moment all work
    // in body coordinates without offsetting again.
    _points.assign(points, points + count);
    for (Vec2& point : _points)
        point += offset;
    const std::vector<cpVect> verts = toCp(_points.data(), count);
    // No further transform or rounding: Chipmunk gets the shifted points as they are.
    if (!adopt(cpPolyShapeNew(nullptr, count, verts.data(), cpTransformIdentity, 0.0)))
        return false;
    setGeometry(calculateArea(_points.data(), count));
    return true;
}

float PhysicsShapePolygon::momentForMass(float mass) const {
    // The offset argument stays at its default zero because the stored points already carry the
    // offset.
    return calculateMoment(mass, _points.data(), getPointsCount());
}

Vec2 PhysicsShapePolygon::getPoint(int i) const {
    return i >= 0 && i < getPointsCount() ? _points[static_cast<size_t>(i)] : Vec2::ZERO;
}

int PhysicsShapePolygon::getPoints(Vec2* outPoints, int capacity) const {
    return copyPoints(_points, outPoints, capacity);
}

Vec2 PhysicsShapePolygon::getCenter() const {
    return getPolyonCenter(_points.data(), getPointsCount());
}

float PhysicsShapePolygon::calculateArea(const Vec2* points, int count) {
    if (!pointsAcceptable(points, count, 3, "PhysicsShapePolygon::calculateArea"))
        return 0.0f;
    const std::vector<cpVect> verts = toCp(points, count);
    // The signed area's sign follows the winding order; fabs makes clockwise and counter-clockwise
    // lists agree.
    return static_cast<float>(std::fabs(cpAreaForPoly(count, verts.data(), 0.0)));
}

float PhysicsShapePolygon::calculateMoment(float mass, const Vec2* points, int count, const Vec2& offset) {
    if (!pointsAcceptable(points, count, 3, "PhysicsShapePolygon::calculateMoment") || !finite(mass) ||
        !pointAcceptable(offset, "PhysicsShapePolygon::calculateMoment"))
        return 0.0f;
    const std::vector<cpVect> verts = toCp(points, count);
    // Chipmunk divides by the area: points without one have no moment.
    if (cpAreaForPoly(count, verts.data(), 0.0) == 0.0)
        return 0.0f;
    return static_cast<float>(cpMomentForPoly(mass, count, verts.data(), toCp(offset), 0.0));
}

// --- box ---

PhysicsShapeBox* PhysicsShapeBox::create(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    if (!materialAcceptable(material, "PhysicsShapeBox::create") || !sizeAcceptable(size, "PhysicsShapeBox::create"))
        return nullptr;
    const float w = size.width / 2.0f;
    const float h = size.height / 2.0f;
    // Unlike the edge box, the corners are centred on the origin and initPolygon adds the offset.
    // Example: size 4x2 with offset (1,0) stores (-1,-1), (-1,1), (3,1), (3,-1) and area 8.
    const Vec2 corners[4] = {Vec2(-w, -h), Vec2(-w, h), Vec2(w, h), Vec2(w, -h)};
    return autoreleasedIfInitialised(new (std::nothrow) PhysicsShapeBox(material), [&](PhysicsShapeBox* shape) {
        shape->_size = size;
        return shape->initPolygon(corners, 4, offset, "PhysicsShapeBox::create");
    });
}

} // namespace cocos2d
