#pragma once

#include "engine/math/Rect.h"

#include <string>

namespace cocos2d {

// The outline a sprite shows of its picture: the picture's file and the part of it (in texture
// points, origin at the top left). Not reference counted: it is copied, and a script's copy is
// deleted by its collector. Here every outline is the rectangle around the picture's visible
// pixels, so a sprite shows that rectangle.
class PolygonInfo {
public:
    Rect rect;
    std::string filename;
};

} // namespace cocos2d
