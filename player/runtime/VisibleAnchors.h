#pragma once

// The anchor points of the director's visible area in design coordinates, for laying out the
// waiting screen. Each call reads the visible rectangle afresh. Main thread.

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

class VisibleAnchors {
public:
    static cocos2d::Rect rect();
    static cocos2d::Vec2 center();
    static cocos2d::Vec2 top();
    static cocos2d::Vec2 bottom();
    static cocos2d::Vec2 left();
    static cocos2d::Vec2 right();
    static cocos2d::Vec2 topLeft();
    static cocos2d::Vec2 topRight();
    static cocos2d::Vec2 bottomLeft();
    static cocos2d::Vec2 bottomRight();

private:
    // The visible rectangle's point at the given fractions of its width and height.
    static cocos2d::Vec2 at(float across, float up);
};
