#pragma once

#include "engine/base/Ref.h"

namespace cocos2d {

// One accelerometer reading: the acceleration along each axis, in g, and when it was taken
// (seconds).
class Acceleration : public Ref {
public:
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

} // namespace cocos2d
