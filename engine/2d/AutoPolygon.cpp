/*
 * Loads the picture and clips the requested rect to its pixels. It then scans that window,
 * treating each pixel as four bytes with alpha last, and grows a half-open bounding box over the
 * pixels whose alpha is above the threshold.
 */
#include "engine/2d/AutoPolygon.h"

#include "engine/platform/Image.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

namespace {

// The pixel rows and columns [x0, x1) x [y0, y1) of `rect` inside the picture.
struct PixelWindow {
    int x0, y0, x1, y1;
};

PixelWindow windowOf(const Rect& rect, int width, int height) {
    if (rect.size.width <= 0.0f || rect.size.height <= 0.0f)
        return {0, 0, width, height};
    // Floors, then clamps to [0, limit]. A rect (10.7, 5, 20, 8) in a 100 by 100 picture gives
    // columns 10 to 30 and rows 5 to 13.
    auto clampTo = [](float v, int limit) { return int(std::clamp(std::floor(double(v)), 0.0, double(limit))); };
    return {clampTo(rect.origin.x, width), clampTo(rect.origin.y, height),
            clampTo(rect.origin.x + rect.size.width, width), clampTo(rect.origin.y + rect.size.height, height)};
}

} // namespace

PolygonInfo AutoPolygon::generatePolygon(const std::string& filename, const Rect& rect, float, float threshold) {
    PolygonInfo info;
    info.filename = filename;
    Image image;
    if (!image.initWithImageFile(filename))
        return info;
    const PixelWindow window = windowOf(rect, image.getWidth(), image.getHeight());
    const unsigned char* rgba = image.getData();
    // A threshold of 0.05 gives 12.75, so alpha 13 and up counts as visible.
    const double limit = double(threshold) * 255.0;
    // Each bound starts past its opposite edge, so with no visible pixel left stays at or above
    // right and the rect stays unset.
    int left = window.x1, top = window.y1, right = window.x0, bottom = window.y0;
    for (int y = window.y0; y < window.y1; ++y)
        for (int x = window.x0; x < window.x1; ++x)
            if (rgba[(size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4 + 3] > limit) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    if (left < right && top < bottom)
        info.rect = Rect(float(left), float(top), float(right - left), float(bottom - top));
    return info;
}

} // namespace cocos2d
