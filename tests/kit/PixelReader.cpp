/*
 * Captures one rendered frame by registering a post-render callback, running a single main-loop
 * step, and then answering pixel queries from the copied buffer. The callback fills a shared
 * snapshot with the pixels and with the view's mapping scaled into frame buffer pixels.
 * captureFrame moves that snapshot into the reader only when the callback marked it done. A design
 * point goes through the stored viewport origin and scale to a pixel index, and then into the RGBA
 * buffer at four bytes per pixel, row by row.
 */
#include "tests/kit/PixelReader.h"

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace cocos2d;

namespace testkit {

namespace {

struct Snapshot {
    bool done = false;
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    Rect viewPort;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// The view's mapping, in frame buffer pixels (which differ from frame pixels by the zoom).
void recordMapping(Snapshot& shot) {
    const GLView* view = Director::getInstance()->getOpenGLView();
    const Size frame = view->getFrameSize();
    // Ratio of buffer pixels to frame pixels: a 1280-pixel buffer over a 640-wide frame gives 2. A
    // zero frame size falls back to 1.
    const float toPixelsX = frame.width > 0.0f ? float(shot.width) / frame.width : 1.0f;
    const float toPixelsY = frame.height > 0.0f ? float(shot.height) / frame.height : 1.0f;
    const Rect& vp = view->getViewPortRect();
    shot.viewPort =
        Rect(vp.origin.x * toPixelsX, vp.origin.y * toPixelsY, vp.size.width * toPixelsX, vp.size.height * toPixelsY);
    shot.scaleX = view->getScaleX() * toPixelsX;
    shot.scaleY = view->getScaleY() * toPixelsY;
}

} // namespace

bool PixelReader::captureFrame(float dt) {
    // Shared: if the frame does not render, the callback runs some later frame into a live object.
    auto shot = std::make_shared<Snapshot>();
    Director::getInstance()->getRenderer()->addPostRenderCallback([shot](bool glReady) {
        if (glReady && Renderer::readPixels(shot->pixels, shot->width, shot->height)) {
            recordMapping(*shot);
            shot->done = true;
        }
    });
    Director::getInstance()->mainLoop(dt);
    // Not done means there was no GL or readPixels failed in this step; the reader is emptied so
    // the previous capture does not answer later queries.
    if (!shot->done) {
        _pixels.clear();
        _width = _height = 0;
        return false;
    }
    _pixels = std::move(shot->pixels);
    _width = shot->width;
    _height = shot->height;
    _viewPort = shot->viewPort;
    _scaleX = shot->scaleX;
    _scaleY = shot->scaleY;
    return true;
}

Color4B PixelReader::pixelAtFrame(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return Color4B(0, 0, 0, 0);
    // Four bytes per pixel in rows of _width pixels: x=2, y=1 with width 10 starts at byte
    // (1*10+2)*4 = 48.
    const unsigned char* p = &_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

Vec2 PixelReader::toFramePixel(const Vec2& designPoint) const {
    // floor picks the pixel the point lies in: with origin 0 and scale 2, design x 3.7 maps to
    // 7.4, which is pixel 7.
    return Vec2(std::floor(_viewPort.origin.x + designPoint.x * _scaleX),
                std::floor(_viewPort.origin.y + designPoint.y * _scaleY));
}

Color4B PixelReader::pixelAt(const Vec2& designPoint) const {
    const Vec2 pixel = toFramePixel(designPoint);
    return pixelAtFrame(int(pixel.x), int(pixel.y));
}

bool PixelReader::near(const Color4B& a, const Color4B& b, int tolerance) {
    return std::abs(int(a.r) - int(b.r)) <= tolerance && std::abs(int(a.g) - int(b.g)) <= tolerance &&
           std::abs(int(a.b) - int(b.b)) <= tolerance;
}

} // namespace testkit

namespace cocos2d {
std::ostream& operator<<(std::ostream& out, const Color4B& color) {
    return out << "rgba(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", " << int(color.a)
               << ")";
}
} // namespace cocos2d
