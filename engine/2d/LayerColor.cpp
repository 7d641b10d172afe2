/*
 * Creates and draws single-colour layers. The create functions allocate, run initWithColor and
 * hand back an autoreleased layer or null. The init overloads set colour, opacity and size, the
 * window size by default. Each draw rebuilds a four-vertex quad from the current content size and
 * displayed colour and submits it as one triangles command.
 */
#include "engine/2d/LayerColor.h"

#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"

#include <new>

namespace cocos2d {

namespace {

// Autoreleases a layer whose init succeeded. Otherwise it releases any allocated layer and returns
// null, so a failed allocation or init yields null instead of a half-made layer.
LayerColor* made(LayerColor* layer, bool ok) {
    if (layer && ok) {
        layer->autorelease();
        return layer;
    }
    CC_SAFE_RELEASE(layer);
    return nullptr;
}

} // namespace

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new (std::nothrow) LayerColor();
    return made(layer, layer && layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    return made(layer, layer && layer->initWithColor(color, width, height));
}

// Fully transparent black, over the window size.
bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    // Layers are placed by their lower left corner whatever their anchor.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A zero or negative width or height draws nothing, and the quad and command are left as they
    // were.
    if (!renderer || _contentSize.width <= 0.0f || _contentSize.height <= 0.0f)
        return;
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    // Built from the displayed colour and opacity rather than from fields read directly, so it is
    // rebuilt every frame and follows any later change.
    const Color4B color(_displayedColor, _displayedOpacity);
    // Corners in local space, in the order lower left, lower right, upper left, upper right, as
    // passed to TrianglesCommand::quad; the transform then places them.
    const Vec3 corners[4] = {{0, 0, 0}, {w, 0, 0}, {0, h, 0}, {w, h, 0}};
    for (int i = 0; i < 4; ++i)
        _quad[i] = V3F_C4B_T2F{corners[i], color, Tex2F()};
    const TrianglesCommand::Triangles triangles = TrianglesCommand::quad(_quad);
    _command.init(_globalZOrder, nullptr, _blendFunc, triangles, transform);
    renderer->addCommand(&_command, this);
}

} // namespace cocos2d
