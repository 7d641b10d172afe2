/*
 * Holds the Chipmunk shapes behind one engine shape, tagging each with this object as user data
 * and copying the material's restitution and friction onto it. setGeometry derives mass and moment
 * from area and density; setMass replaces them and makes the owning body sum again. setBody
 * attaches or detaches every Chipmunk shape together. The static helpers copy points out and find
 * or move a polygon's centroid.
 */
#include "engine/physics/PhysicsShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsChipmunk.h"
#include "engine/physics/PhysicsInput.h"

namespace cocos2d {

using namespace physics_chipmunk;

PhysicsShape::PhysicsShape(Type type, const PhysicsMaterial& material) : _type(type), _material(material) {}

PhysicsShape::~PhysicsShape() {
    // Each Chipmunk shape in the list is freed here.
    for (cpShape* shape : _chipmunkShapes)
        cpShapeFree(shape);
}

bool PhysicsShape::adopt(cpShape* shape) {
    if (!shape)
        return false;
    // Sets the user data first so that fromChipmunk can find this shape from any Chipmunk
    // callback.
    cpShapeSetUserData(shape, this);
    cpShapeSetElasticity(shape, _material.restitution);
    cpShapeSetFriction(shape, _material.friction);
    _chipmunkShapes.push_back(shape);
    return true;
}

void PhysicsShape::setGeometry(float area) {
    // The area is taken as its absolute value because a polygon's signed area depends on its
    // winding; for example, density 0.1 times area 100 gives mass 10.
    _area = std::fabs(area);
    _mass = _material.density * _area;
    _moment = momentForMass(_mass);
}

void PhysicsShape::setMass(float mass) {
    // The body's new mass would reach Chipmunk in the middle of its step, past the joints' check.
    if (!physics_input::extentAcceptable(mass, "PhysicsShape::setMass") ||
        (_body && !_body->changeable("PhysicsShape::setMass")))
        return;
    // A new mass also replaces the moment, which is derived from the mass alone.
    _mass = mass;
    _moment = momentForMass(mass);
    if (_body)
        _body->updateMass();
}

void PhysicsShape::setRestitution(float restitution) {
    if (!physics_input::coefficientAcceptable(restitution, "PhysicsShape::setRestitution"))
        return;
    _material.restitution = restitution;
    for (cpShape* shape : _chipmunkShapes)
        cpShapeSetElasticity(shape, restitution);
}

void PhysicsShape::setFriction(float friction) {
    if (!physics_input::coefficientAcceptable(friction, "PhysicsShape::setFriction"))
        return;
    _material.friction = friction;
    for (cpShape* shape : _chipmunkShapes)
        cpShapeSetFriction(shape, friction);
}

void PhysicsShape::setBody(PhysicsBody* body) {
    _body = body;
    for (cpShape* shape : _chipmunkShapes)
        cpShapeSetBody(shape, body ? body->getChipmunkBody() : nullptr);
}

int PhysicsShape::copyPoints(const std::vector<Vec2>& points, Vec2* out, int capacity) {
    if (!out || capacity <= 0)
        return 0;
    // Writes min(capacity, size) points and returns that count; for example, capacity 3 with 5
    // points writes 3.
    const int written = std::min(capacity, static_cast<int>(points.size()));
    std::copy(points.begin(), points.begin() + written, out);
    return written;
}

PhysicsShape* PhysicsShape::fromChipmunk(const cpShape* shape) {
    return shape ? static_cast<PhysicsShape*>(cpShapeGetUserData(shape)) : nullptr;
}

Vec2 PhysicsShape::getPolyonCenter(const Vec2* points, int count) {
    if (!physics_input::pointsAcceptable(points, count, 3, "PhysicsShape::getPolyonCenter"))
        return Vec2::ZERO;
    const std::vector<cpVect> verts = toCp(points, count);
    // Chipmunk divides by the area: a polygon without one has no centre of mass.
    if (cpAreaForPoly(count, verts.data(), 0.0) == 0.0)
        return Vec2::ZERO;
    return toVec2(cpCentroidForPoly(count, verts.data()));
}

void PhysicsShape::recenterPoints(Vec2* points, int count, const Vec2& center) {
    if (!points || count <= 0 || !physics_input::pointAcceptable(center, "PhysicsShape::recenterPoints"))
        return;
    // For example, the square (0,0),(2,0),(2,2),(0,2) has centroid (1,1), so centering it on (0,0)
    // shifts every point by (-1,-1).
    const Vec2 shift = center - getPolyonCenter(points, count);
    for (int i = 0; i < count; ++i)
        points[i] = points[i] + shift;
}

} // namespace cocos2d
