#pragma once

#include "engine/2d/PolygonInfo.h"

#include <string>

namespace cocos2d {

// Finds the outline of a picture's visible pixels. Here the outline is the smallest rectangle
// holding every pixel whose alpha is above threshold (0 to 1) within `rect` (Rect::ZERO: the
// whole picture); epsilon, the allowed distance of a simplified outline, has nothing to simplify
// in a rectangle.
class AutoPolygon {
public:
    // An info without a rect (and with the file name) when the picture cannot be loaded or no
    // pixel is visible.
    static PolygonInfo generatePolygon(const std::string& filename, const Rect& rect = Rect::ZERO, float epsilon = 2.0f,
                                       float threshold = 0.05f);
};

} // namespace cocos2d
