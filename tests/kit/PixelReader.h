#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <ostream>
#include <vector>

namespace testkit {

// Reads back what a frame drew. captureFrame() steps one frame through the Director and copies
// the whole frame buffer at the end of rendering, before the swap, so the pixels are exactly
// those of that frame. Points are in design coordinates (origin bottom left), mapped through the
// view's viewport as the renderer maps them.
class PixelReader {
public:
    // False when no GL view is current (headless) or the frame did not render.
    bool captureFrame(float dt = 1.0f / 60.0f);

    bool empty() const { return _pixels.empty(); }
    int width() const { return _width; }
    int height() const { return _height; }

    // Frame buffer pixel (origin bottom left); transparent black outside.
    cocos2d::Color4B pixelAtFrame(int x, int y) const;
    // The pixel whose centre is nearest the design point.
    cocos2d::Color4B pixelAt(const cocos2d::Vec2& designPoint) const;
    cocos2d::Color4B pixelAt(float x, float y) const { return pixelAt(cocos2d::Vec2(x, y)); }
    // Frame buffer pixel that the design point falls on.
    cocos2d::Vec2 toFramePixel(const cocos2d::Vec2& designPoint) const;

    // Every channel (alpha ignored) within tolerance.
    static bool near(const cocos2d::Color4B& a, const cocos2d::Color4B& b, int tolerance = 3);

private:
    std::vector<unsigned char> _pixels;
    int _width = 0;
    int _height = 0;
    // Design point -> frame buffer pixel, as at the time of the capture.
    cocos2d::Rect _viewPort;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

} // namespace testkit

namespace cocos2d {
// Readable colours in test failure messages.
std::ostream& operator<<(std::ostream& out, const Color4B& color);
} // namespace cocos2d
