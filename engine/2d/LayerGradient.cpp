/*
 * Draws gradient layers. Initialisation stores the start and end colours and the direction, then
 * initialises the underlying colour layer in opaque white, so the layer's displayed colour and
 * opacity act only as a tint. On each draw, cornerColor computes every corner's colour from where
 * the corner falls along the direction, and the quad interpolates between the four corners.
 */
#include "engine/2d/LayerGradient.h"

#include "engine/base/Autoreleased.h"
#include "engine/renderer/Renderer.h"

#include <cmath>

namespace cocos2d {

namespace {

// Linearly blends one channel, scales it by the tint and rounds it. For example, from 0 to 255 at
// t 0.5 with tint 255 gives 127.5, which rounds to 128.
unsigned char mix(unsigned char from, unsigned char to, float t, unsigned char tint) {
    const float channel = (from + (to - from) * t) * tint / 255.0f;
    return static_cast<unsigned char>(std::lround(channel));
}

} // namespace

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.0f, -1.0f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return autoreleased(new (std::nothrow) LayerGradient(),
                        [&](LayerGradient* layer) { return layer->initWithColor(start, end, vector); });
}

bool LayerGradient::init() {
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255), Vec2(0.0f, -1.0f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    _startColor = start;
    _endColor = end;
    setVector(vector);
    // Opaque white as the base colour leaves the gradient colours unchanged until a tint is set on
    // the layer.
    return LayerColor::initWithColor(Color4B(255, 255, 255, 255));
}

void LayerGradient::setVector(const Vec2& vector) {
    // Ignoring a zero vector keeps reach in cornerColor above zero, so its division is always
    // defined.
    if (vector.x != 0.0f || vector.y != 0.0f)
        _vector = vector;
}

Color4B LayerGradient::cornerColor(float cornerX, float cornerY) const {
    // The corner's projection on the direction, from -reach (the start) to +reach (the end), over
    // the square centred on the layer.
    const float reach = std::fabs(_vector.x) + std::fabs(_vector.y);
    const float along = (cornerX * 2.0f - 1.0f) * _vector.x + (cornerY * 2.0f - 1.0f) * _vector.y;
    // With (0, -1) and reach 1, the upper left corner (0, 1) gives along -1 and t 0, the start
    // colour, and the lower corners give t 1, the end colour. With (1, 1) and reach 2, corner (1,
    // 0) gives along 0 and t 0.5.
    const float t = (along / reach + 1.0f) / 2.0f;
    return Color4B(
        mix(_startColor.r, _endColor.r, t, _displayedColor.r), mix(_startColor.g, _endColor.g, t, _displayedColor.g),
        mix(_startColor.b, _endColor.b, t, _displayedColor.b), mix(_startColor.a, _endColor.a, t, _displayedOpacity));
}

void LayerGradient::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || _contentSize.width <= 0.0f || _contentSize.height <= 0.0f)
        return;
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
        _quad[i] = V3F_C4B_T2F{Vec3(corners[i][0] * w, corners[i][1] * h, 0), cornerColor(corners[i][0], corners[i][1]),
                               Tex2F()};
    _command.init(_globalZOrder, nullptr, _blendFunc, TrianglesCommand::quad(_quad), transform);
    renderer->addCommand(&_command, this);
}

} // namespace cocos2d
