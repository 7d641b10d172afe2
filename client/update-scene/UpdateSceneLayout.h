#pragma once

// Where the update scene puts its parts. The background picture covers the visible area and the
// progress pill follows the track painted into the picture; without a picture a plain bar sits
// near the bottom of the visible area.

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace zant {

struct PillGeometry {
    float left = 0.0f;
    float bottom = 0.0f;
    float maxWidth = 0.0f;
    float height = 0.0f;
};

struct UpdateSceneLayout {
    bool pictureLayout = false; // false: the fallback bar
    // The picture (when there is one).
    float pictureScale = 1.0f;
    cocos2d::Vec2 picturePosition; // its centre
    float pictureLeft = 0.0f;
    float pictureBottom = 0.0f;
    float pictureWidth = 0.0f;  // as shown
    float pictureHeight = 0.0f; // as shown
    // The pill in the picture layout, the bar in the fallback layout.
    PillGeometry pill;
    cocos2d::Vec2 statusPosition;
};

// pictureSize: the background picture's content size; null when there is no picture.
UpdateSceneLayout layoutUpdateScene(const cocos2d::Size& visibleSize, const cocos2d::Vec2& visibleOrigin,
                                    const cocos2d::Size* pictureSize);

// The pill's width for a percent (clamped to 0..100): a started pill is at least as wide as it
// is high (a circle), and never wider than maxWidth.
float pillWidth(const PillGeometry& pill, float percent);

} // namespace zant
