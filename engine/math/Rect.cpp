/*
 * Implements Rect's geometric tests and union through getMin/Mid/Max, which read origin and size.
 * Edges count as inside, so rectangles that only touch still intersect.
 */
#include "engine/math/Rect.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

void Rect::setRect(float x, float y, float width, float height) {
    origin.set(x, y);
    size.setSize(width, height);
}

bool Rect::containsPoint(const Vec2& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

// Folds the circle into one quadrant around the rectangle's centre. Take rect (0,0,2,2) and a
// circle at (3,3) with radius 1.5: dx = dy = 2, neither early test decides, and the squared corner
// distance 2 is at most 2.25, so the result is true.
bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    const float halfW = size.width / 2.0f;
    const float halfH = size.height / 2.0f;
    const float dx = std::fabs(center.x - getMidX());
    const float dy = std::fabs(center.y - getMidY());
    if (dx > radius + halfW || dy > radius + halfH)
        return false;
    // If the first test passed and the centre lies within the rectangle's band on either axis, the
    // circle overlaps a side.
    if (dx <= halfW || dy <= halfH)
        return true;
    const float cx = dx - halfW;
    const float cy = dy - halfH;
    return cx * cx + cy * cy <= radius * radius;
}

Rect Rect::unionWithRect(const Rect& rect) const {
    // Sizes may be negative, so take the extremes of both corners of each rectangle.
    const float left = std::min({getMinX(), getMaxX(), rect.getMinX(), rect.getMaxX()});
    const float right = std::max({getMinX(), getMaxX(), rect.getMinX(), rect.getMaxX()});
    const float bottom = std::min({getMinY(), getMaxY(), rect.getMinY(), rect.getMaxY()});
    const float top = std::max({getMinY(), getMaxY(), rect.getMinY(), rect.getMaxY()});
    return Rect(left, bottom, right - left, top - bottom);
}

} // namespace cocos2d
