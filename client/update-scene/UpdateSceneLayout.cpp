/*
 * Computes the update scene's layout without touching any node, from the visible size, the visible
 * origin and an optional picture size. With a picture, the picture is scaled to cover the visible
 * area, and the pill and status line are placed at fixed fractions of the picture as shown.
 * Without one, a fixed-size bar is centred near the bottom. pillWidth maps a percent to the width
 * the scene draws.
 */
#include "client/update-scene/UpdateSceneLayout.h"

#include <algorithm>

namespace zant {

namespace {

// The fallback bar: 540 x 20, centred, 96 points above the bottom of the visible area.
const float kBarWidth = 540.0f;
const float kBarHeight = 20.0f;
const float kBarBottom = 96.0f;

// The track painted into the background picture, as fractions of the shown picture.
const float kTrackLeft = 0.125f;
const float kTrackBottom = 0.06953125f;
const float kTrackWidth = 0.75555557f;
const float kTrackHeight = 0.017708333f;
const float kStatusHeight = 0.15f;

} // namespace

UpdateSceneLayout layoutUpdateScene(const cocos2d::Size& visible, const cocos2d::Vec2& origin,
                                    const cocos2d::Size* pictureSize) {
    UpdateSceneLayout layout;
    const float centreX = visible.width * 0.5f + origin.x;
    const float centreY = visible.height * 0.5f + origin.y;
    if (pictureSize) {
        const float cw = pictureSize->width;
        const float ch = pictureSize->height;
        // The larger scale is taken so that the picture covers the area and no edge is left bare.
        // Example: a 1280 x 720 picture on a 1920 x 1200 area gives scales of 1.5 and 1.667. The
        // 1.667 wins, so the picture overflows sideways.
        layout.pictureScale = cw > 0.0f && ch > 0.0f ? std::max(visible.width / cw, visible.height / ch) : 1.0f;
        layout.picturePosition = cocos2d::Vec2(centreX, centreY);
        layout.pictureWidth = cw * layout.pictureScale;
        layout.pictureHeight = ch * layout.pictureScale;
        layout.pictureLeft = centreX - layout.pictureWidth * 0.5f;
        layout.pictureBottom = centreY - layout.pictureHeight * 0.5f;
        layout.pictureLayout = layout.pictureWidth > 0.0f && layout.pictureHeight > 0.0f;
    }
    if (layout.pictureLayout) {
        // Example: a shown picture 2000 wide with its left edge at -40 puts the pill's left at
        // 2000 x 0.125 - 40 = 210.
        layout.pill.left = layout.pictureWidth * kTrackLeft + layout.pictureLeft;
        layout.pill.bottom = layout.pictureHeight * kTrackBottom + layout.pictureBottom;
        layout.pill.maxWidth = layout.pictureWidth * kTrackWidth;
        layout.pill.height = layout.pictureHeight * kTrackHeight;
        layout.statusPosition = cocos2d::Vec2(centreX, layout.pictureHeight * kStatusHeight + layout.pictureBottom);
    } else {
        layout.pill.left = (visible.width - kBarWidth) * 0.5f + origin.x;
        layout.pill.bottom = origin.y + kBarBottom;
        layout.pill.maxWidth = kBarWidth;
        layout.pill.height = kBarHeight;
        layout.statusPosition = cocos2d::Vec2(centreX, kBarHeight + layout.pill.bottom + 30.0f);
    }
    return layout;
}

float pillWidth(const PillGeometry& pill, float percent) {
    percent = std::min(100.0f, std::max(0.0f, percent));
    float width = pill.maxWidth * percent / 100.0f;
    // Example: a pill 20 high and 540 wide at 2 % would be 10.8 wide, so it is raised to 20, a
    // full circle.
    if (percent > 0.0f && width < pill.height)
        width = pill.height;
    return std::min(width, pill.maxWidth);
}

} // namespace zant
