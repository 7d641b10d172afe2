#include "engine/physics/PhysicsInput.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Size.h"
#include "engine/physics/PhysicsMaterial.h"

namespace cocos2d::physics_input {

namespace {

bool refuse(const char* what, const char* why) {
    log("physics: %s: %s", what, why);
    return false;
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
    return (finite(value) && value >= 0.0f) || refuse(what, "a length must be a finite number, 0 or more");
}

bool sizeAcceptable(const Size& size, const char* what) {
    return (extentAcceptable(size.width, what) && extentAcceptable(size.height, what));
}

bool materialAcceptable(const PhysicsMaterial& material, const char* what) {
    const bool ok = finite(material.density) && material.density >= 0.0f && finite(material.restitution) &&
                    finite(material.friction);
    return ok || refuse(what, "the material's density, restitution and friction must be finite, density 0 or more");
}

bool pointAcceptable(const Vec2& point, const char* what) {
    return finite(point) || refuse(what, "a point is not a finite number");
}

} // namespace cocos2d::physics_input
