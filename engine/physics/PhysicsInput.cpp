/*
 * Validates values before they reach Chipmunk. Every check logs its reason through refuse and
 * answers false, so callers can write `check || refuse(...)` or stop early.
 */
#include "engine/physics/PhysicsInput.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Size.h"
#include "engine/physics/PhysicsMaterial.h"

namespace cocos2d::physics_input {

namespace {

// Chipmunk copies a polygon's points onto the stack.
constexpr int mostPolygonPoints = 4096;

// Always answers false so that it can be the right-hand side of `ok || refuse(...)`.
bool refuse(const char* what, const char* why) {
    log("physics: %s: %s", what, why);
    return false;
}

bool notNegative(float value) {
    // Rejects NaN, infinities and negatives; -0.0 passes.
    return std::isfinite(value) && value >= 0.0f;
}

} // namespace

bool finite(float value) {
    return std::isfinite(value);
}

bool finite(const Vec2& point) {
    return finite(point.x) && finite(point.y);
}

bool pointsAcceptable(const Vec2* points, int count, int least, const char* what) {
    if (!points || count < least)
        return refuse(what, least >= 3 ? "a polygon needs at least three points" : "too few points");
    for (int i = 0; i < count; ++i)
        if (!finite(points[i]))
            return refuse(what, "a point is not a finite number");
    return true;
}

bool extentAcceptable(float value, const char* what) {
    return notNegative(value) || refuse(what, "a length must be a finite number, 0 or more");
}

bool sizeAcceptable(const Size& size, const char* what) {
    return (extentAcceptable(size.width, what) && extentAcceptable(size.height, what));
}

bool materialAcceptable(const PhysicsMaterial& material, const char* what) {
    const bool ok =
        notNegative(material.density) && notNegative(material.restitution) && notNegative(material.friction);
    return ok || refuse(what, "the material's density, restitution and friction must be finite and 0 or more");
}

bool coefficientAcceptable(float value, const char* what) {
    return notNegative(value) || refuse(what, "a coefficient must be a finite number, 0 or more");
}

bool polygonAcceptable(const Vec2* points, int count, const char* what) {
    // Checked before any point is read, so a count of 5000 is refused without walking the points.
    if (count > mostPolygonPoints)
        return refuse(what, "a polygon has at most 4096 points");
    return pointsAcceptable(points, count, 3, what);
}

bool pointAcceptable(const Vec2& point, const char* what) {
    return finite(point) || refuse(what, "a point is not a finite number");
}

} // namespace cocos2d::physics_input
