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

struct Point {
    float x, y;
};

const int kButtonWidth = 452;
const int kButtonHeight = 544;
// The round part of the drop, y counted from the top.
const float kBodyX = kButtonWidth / 2.0f;
const float kBodyY = kButtonHeight * 0.6f;
const float kBodyRadius = kButtonWidth * 0.42f;

const int kMosaicCell = 80;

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

uint8_t mixChannel(int dark, int bright, float amount) {
    const float clamped = std::min(1.0f, std::max(0.0f, amount));
    return static_cast<uint8_t>(std::lround(dark + (bright - dark) * clamped));
}

// Each square cell is cut along a diagonal, the direction alternating like a chequer board, into
// an upper triangle (touching the cell's top side) and a lower one. A triangle is one flat
// colour: the light at its centre (brightest at the middle of the bottom edge), a little more on
// upper triangles, and a tint that changes from one cell to the next along a row, so that no two
// neighbouring triangles share a colour.
Rgba mosaicColour(int x, int y, int width, int height) {
    const int column = x / kMosaicCell;
    const int row = y / kMosaicCell;
    const float u = static_cast<float>(x % kMosaicCell) / kMosaicCell;
    const float v = static_cast<float>(y % kMosaicCell) / kMosaicCell;
    const bool falling = (column + row) % 2 == 0;
    const bool upper = falling ? u > v : u + v < 1.0f;
    const Point centre = falling ? (upper ? Point{2.0f / 3, 1.0f / 3} : Point{1.0f / 3, 2.0f / 3})
                                 : (upper ? Point{1.0f / 3, 1.0f / 3} : Point{2.0f / 3, 2.0f / 3});
    const float centreX = (column + centre.x) * kMosaicCell;
    const float centreY = (row + centre.y) * kMosaicCell;
    const float across = std::fabs(centreX - width / 2.0f) / (width / 2.0f);
    const float light = (centreY / height) * (1.0f - 0.6f * across) + (upper ? 0.08f : -0.08f);
    const int tint = (column + 2 * row) % 3 - 1;
    return Rgba{mixChannel(8, 70, light), static_cast<uint8_t>(mixChannel(30, 160, light) + 12 + 10 * tint),
                mixChannel(78, 235, light), 255};
}

// Distance from the button's outline (a circle drawn out to a point at the top), negative inside.
float dropDistance(int x, int y) {
    const float dx = x - kBodyX;
    const float dy = y - kBodyY;
    const float circle = std::sqrt(dx * dx + dy * dy) - kBodyRadius;
    const float tipY = kButtonHeight * 0.05f;
    const float cone = std::fabs(dx) - (y - tipY) * 0.62f;
    return y < kBodyY ? std::min(circle, std::max(cone, tipY - static_cast<float>(y))) : circle;
}

// The word is drawn as strokes of even width along these lines, in a glyph box 0.7 wide and 1
// high (y up); a glyph is one or more lines, each a run of points.
using Line = std::vector<Point>;
using Glyph = std::vector<Line>;

const float kGlyphAdvance = 1.0f;
const float kStrokeHalfWidth = 0.1f;
const float kGlyphSize = 72.0f; // pixels per glyph unit

Line bowlOfP() {
    Line line{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.45f, 1.0f}};
    const int steps = 8;
    for (int step = 1; step < steps; ++step) {
        const float angle = 1.5707964f - 3.1415927f * step / steps;
        line.push_back({0.45f + 0.25f * std::cos(angle), 0.75f + 0.25f * std::sin(angle)});
    }
    line.push_back({0.45f, 0.5f});
    line.push_back({0.0f, 0.5f});
    return line;
}

const std::vector<Glyph>& wordPlay() {
    static const std::vector<Glyph> word = {
        {bowlOfP()},
        {{{0.0f, 1.0f}, {0.0f, 0.0f}, {0.6f, 0.0f}}},
        {{{0.0f, 0.0f}, {0.35f, 1.0f}, {0.7f, 0.0f}}, {{0.105f, 0.3f}, {0.595f, 0.3f}}},
        {{{0.0f, 1.0f}, {0.35f, 0.5f}, {0.7f, 1.0f}}, {{0.35f, 0.5f}, {0.35f, 0.0f}}},
    };
    return word;
}

float segmentDistance(Point p, Point a, Point b) {
    const float abX = b.x - a.x;
    const float abY = b.y - a.y;
    const float along =
        std::min(1.0f, std::max(0.0f, ((p.x - a.x) * abX + (p.y - a.y) * abY) / (abX * abX + abY * abY)));
    return std::hypot(p.x - a.x - along * abX, p.y - a.y - along * abY);
}

// Whether the pixel lies on a stroke of the word, which is centred on the drop's round part.
bool onWord(int x, int y) {
    const std::vector<Glyph>& word = wordPlay();
    const float wordWidth = kGlyphAdvance * (word.size() - 1) + 0.7f;
    const float left = kBodyX - wordWidth * kGlyphSize / 2.0f;
    const float baseline = kBodyY + kGlyphSize / 2.0f;
    const Point p{(x + 0.5f - left) / kGlyphSize, (baseline - y - 0.5f) / kGlyphSize};
    if (p.x < -kStrokeHalfWidth || p.x > wordWidth + kStrokeHalfWidth || p.y < -kStrokeHalfWidth ||
        p.y > 1.0f + kStrokeHalfWidth)
        return false;
    for (size_t index = 0; index < word.size(); ++index) {
        const Point local{p.x - kGlyphAdvance * index, p.y};
        for (const Line& line : word[index])
            for (size_t point = 1; point < line.size(); ++point)
                if (segmentDistance(local, line[point - 1], line[point]) <= kStrokeHalfWidth)
                    return true;
    }
    return false;
}

} // namespace

cocos2d::Image* makeWaitBackground(bool landscape) {
    const int width = landscape ? 1280 : 800;
    const int height = landscape ? 800 : 1280;
    return paintImage(width, height, [=](int x, int y) { return mosaicColour(x, y, width, height); });
}

// A darker rim, a body lighter towards the top, and the word in near white.
cocos2d::Image* makePlayButton() {
    return paintImage(kButtonWidth, kButtonHeight, [](int x, int y) {
        const float distance = dropDistance(x, y);
        if (distance > 0.0f)
            return Rgba{0, 0, 0, 0};
        if (distance > -6.0f)
            return Rgba{18, 64, 160, 255};
        if (onWord(x, y))
            return Rgba{245, 250, 255, 255};
        const float fall = static_cast<float>(y) / kButtonHeight;
        return Rgba{mixChannel(70, 25, fall), mixChannel(150, 95, fall), mixChannel(245, 215, fall), 255};
    });
}

cocos2d::Image* makePlayShine() {
    return paintImage(kButtonWidth, kButtonHeight, [](int x, int y) {
        const float distance = std::fabs(dropDistance(x, y));
        const float glow = std::max(0.0f, 1.0f - distance / 14.0f);
        return Rgba{255, 255, 255, static_cast<uint8_t>(255 * glow)};
    });
}
