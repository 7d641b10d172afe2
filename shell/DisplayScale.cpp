/*
 * Picks the first step, checked from 192 down, that the density reaches; a content scale of 1.25
 * gives 120 ppi and so 1.25.
 */
#include "shell/DisplayScale.h"

#include "engine/platform/GLViewImpl.h"

#include <cmath>

float displayScaleForDensity(int pixelsPerInch) {
    static const struct {
        int from;
        float scale;
    } steps[] = {{192, 2.0f}, {144, 1.5f}, {120, 1.25f}};
    for (const auto& step : steps)
        if (pixelsPerInch >= step.from)
            return step.scale;
    return 1.0f;
}

int screenPixelDensity() {
    return static_cast<int>(std::lround(96.0 * cocos2d::GLViewImpl::getDisplayContentScale()));
}
