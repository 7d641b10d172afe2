#include "player/runtime/WaitScreenPictures.h"

#include "engine/platform/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

const int kButtonWidth = 452;
const int kButtonHeight = 544;

// An image whose pixel (x, y), y counted from the top, is paint(x, y).
cocos2d::Image* paintImage(int width, int height, const std::function<Rgba(int, int)>& paint) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba colour = paint(x, y);
            unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = colour.a;
        }
    }
    auto* image = new cocos2d::Image();
    image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8);
    return image;
}

// Distance from the button's outline (a circle with a point at the top), negative inside.
float dropDistance(int x, int y) {
    const float cx = kButtonWidth / 2.0f;
    const float cy = kButtonHeight * 0.6f;
    const float radius = kButtonWidth * 0.42f;
    const float dx = x - cx;
    const float dy = y - cy;
    const float circle = std::sqrt(dx * dx + dy * dy) - radius;
    const float tipY = kButtonHeight * 0.05f;
    const float cone = std::fabs(dx) - (y - tipY) * 0.62f;
    return y < cy ? std::min(circle, std::max(cone, tipY - static_cast<float>(y))) : circle;
}

bool insidePlayTriangle(int x, int y) {
    const float cx = kButtonWidth / 2.0f;
    const float cy = kButtonHeight * 0.6f;
    const float u = (x - cx + 50.0f) / 110.0f;
    const float v = std::fabs(y - cy) / 70.0f;
    return u >= 0.0f && u <= 1.0f && v <= 1.0f - u;
}

} // namespace

cocos2d::Image* makeWaitBackground(bool landscape) {
    const int width = landscape ? 1280 : 800;
    const int height = landscape ? 800 : 1280;
    return paintImage(width, height, [=](int x, int y) {
        const float across = std::fabs(x - width / 2.0f) / (width / 2.0f);
        const float light = (static_cast<float>(y) / height) * (1.0f - across * 0.5f);
        const auto mix = [light](int dark, int bright) { return static_cast<uint8_t>(dark + (bright - dark) * light); };
        return Rgba{mix(8, 40), mix(40, 120), mix(90, 200), 255};
    });
}

cocos2d::Image* makePlayButton() {
    return paintImage(kButtonWidth, kButtonHeight, [](int x, int y) {
        if (dropDistance(x, y) > 0.0f)
            return Rgba{0, 0, 0, 0};
        return insidePlayTriangle(x, y) ? Rgba{230, 240, 255, 255} : Rgba{30, 110, 220, 255};
    });
}

cocos2d::Image* makePlayShine() {
    return paintImage(kButtonWidth, kButtonHeight, [](int x, int y) {
        const float distance = std::fabs(dropDistance(x, y));
        const float glow = std::max(0.0f, 1.0f - distance / 14.0f);
        return Rgba{255, 255, 255, static_cast<uint8_t>(255 * glow)};
    });
}
