#pragma once

// Chipmunk is built with its debug checks on: a polygon of fewer than three points, a NaN
// coordinate, a negative radius, friction or elasticity aborts the process (and a polygon of very
// many points overflows the stack). Everything that reaches it from the physics classes passes
// these checks first; a failed check logs "physics: <what>: <why>".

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
// A polygon's points: pointsAcceptable with at least three, and at most 4096 of them.
bool polygonAcceptable(const Vec2* points, int count, const char* what);
// Density, restitution and friction finite and at or above zero.
bool materialAcceptable(const PhysicsMaterial& material, const char* what);
// A friction or restitution: finite and at or above zero.
bool coefficientAcceptable(float value, const char* what);
bool pointAcceptable(const Vec2& point, const char* what);

} // namespace physics_input
} // namespace cocos2d
