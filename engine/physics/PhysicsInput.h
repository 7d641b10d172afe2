#pragma once

// Chipmunk is built with its debug checks on: a polygon of fewer than three points, a NaN
// coordinate or a negative radius aborts the process. Everything that reaches it from the
// physics classes passes these checks first; a failed check logs "physics: <what>: <why>".

#include "engine/math/Vec2.h"

namespace cocos2d {

class Size;
struct PhysicsMaterial;

namespace physics_input {

bool finite(float value);
bool finite(const Vec2& point);
// `count` points at `points` (not null), at least `least` of them, every coordinate finite.
bool pointsAcceptable(const Vec2* points, int count, int least, const char* what);
// A finite number at or above zero: radii, border widths, box sides.
bool extentAcceptable(float value, const char* what);
bool sizeAcceptable(const Size& size, const char* what);
// Finite density (at or above zero), restitution and friction.
bool materialAcceptable(const PhysicsMaterial& material, const char* what);
bool pointAcceptable(const Vec2& point, const char* what);

} // namespace physics_input
} // namespace cocos2d
