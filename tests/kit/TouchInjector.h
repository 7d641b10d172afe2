#pragma once

#include "engine/math/Vec2.h"

namespace testkit {

// Presses, drags and releases the mouse at design points (origin bottom left) of the
// Director's view, through the same input path the window's mouse uses. Works headless too:
// the view's sizes are all it needs.
class TouchInjector {
public:
    void press(const cocos2d::Vec2& designPoint);
    void move(const cocos2d::Vec2& designPoint);
    void release(const cocos2d::Vec2& designPoint);
    // press and release at one point.
    void click(const cocos2d::Vec2& designPoint);

    // The window coordinates a design point maps to.
    static cocos2d::Vec2 toWindow(const cocos2d::Vec2& designPoint);
};

} // namespace testkit
