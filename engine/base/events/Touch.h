#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace cocos2d {

// One finger (or the mouse) on the screen: its id and its point in view coordinates (origin at
// the top left), with the point it had before the last move.
class Touch : public Ref {
public:
    Touch() = default;

    void setTouchInfo(int id, float x, float y);
    int getId() const { return _id; }
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _previousPoint; }
    // In GL coordinates (origin at the bottom left), through the director.
    Vec2 getLocation() const;

private:
    int _id = 0;
    bool _started = false;
    Vec2 _point;
    Vec2 _previousPoint;
};

} // namespace cocos2d
