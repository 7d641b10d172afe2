/*
 * Keeps a touch's id and point, and converts the point to GL coordinates.
 */
#include "engine/base/events/Touch.h"

#include "engine/base/Director.h"

namespace cocos2d {

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    // On the first call the previous point is the new point, so the first move delta is zero.
    _previousPoint = _started ? _point : Vec2(x, y);
    _point = Vec2(x, y);
    _started = true;
}

Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(_point);
}

} // namespace cocos2d
