/*
 * Gives a container its background. An optional colour quad is queued in draw ahead of the
 * widget's own drawing. An ImageRenderer, held as a protected child, is stretched and centred on
 * every size change. Colour settings are only stored and are read at the next draw; picture
 * settings go straight to the renderer.
 */
#include "engine/ui/Layout.h"

#include "engine/renderer/Renderer.h"
#include "engine/ui/ImageRenderer.h"
#include "engine/ui/TextureLoading.h"

#include <new>

namespace cocos2d {
namespace ui {

namespace {

// Multiplies two colours channel by channel on a 0..255 scale. For example, 200 tinted by 128
// gives 200 * 128 / 255 = 100. The channels are promoted to int, so the product cannot overflow
// before the division.
Color3B tinted(const Color3B& color, const Color3B& tint) {
    return Color3B(static_cast<unsigned char>(color.r * tint.r / 255),
                   static_cast<unsigned char>(color.g * tint.g / 255),
                   static_cast<unsigned char>(color.b * tint.b / 255));
}

} // namespace

Layout* Layout::create() {
    auto* layout = new (std::nothrow) Layout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    CC_SAFE_RELEASE(layout);
    return nullptr;
}

bool Layout::init() {
    _backGroundImage = ImageRenderer::create();
    if (!_backGroundImage)
        return false;
    addProtectedChild(_backGroundImage);
    if (!Widget::init())
        return false;
    // The layout keeps the size it is given rather than the picture's. It starts at zero size and
    // is placed by its lower-left corner.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    _startColor = startColor;
    _endColor = endColor;
}

bool Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    const bool loaded = loadWidgetTexture(_backGroundImage, fileName, texType, "Layout");
    // The picture is refitted to the current size whether or not it loaded.
    onSizeChanged();
    return loaded;
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    _backGroundImage->setScale9Enabled(enabled);
    onSizeChanged();
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    _backGroundImage->setCapInsets(capInsets);
}

const std::string& Layout::getBackGroundImageFile() const {
    return _backGroundImage->getFile();
}

void Layout::onSizeChanged() {
    if (!_backGroundImage)
        return;
    _backGroundImage->setContentSize(_contentSize);
    _backGroundImage->setPosition(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
}

// The colour goes under the picture, which goes under the children.
void Layout::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Nothing is queued without a colour type or when either side of the content size is zero or
    // negative.
    if (renderer && _colorType != BackGroundColorType::NONE && _contentSize.width > 0.0f &&
        _contentSize.height > 0.0f) {
        // The colour opacity is scaled by the displayed opacity. For example, 200 with 128
        // displayed gives 100.
        const uint8_t alpha = static_cast<uint8_t>(_colorOpacity * _displayedOpacity / 255);
        // For SOLID, both edges use the start colour. For GRADIENT, the bottom edge takes the end
        // colour, so the quad fades from start at the top to end at the bottom. Both are tinted by
        // the displayed colour.
        const Color4B bottom(
            tinted(_colorType == BackGroundColorType::GRADIENT ? _endColor : _startColor, _displayedColor), alpha);
        const Color4B top(tinted(_startColor, _displayedColor), alpha);
        const float w = _contentSize.width;
        const float h = _contentSize.height;
        // Corners are in local coordinates, the bottom pair then the top pair; the transform given
        // to the command places them.
        _quad[0] = V3F_C4B_T2F{Vec3(0, 0, 0), bottom, Tex2F()};
        _quad[1] = V3F_C4B_T2F{Vec3(w, 0, 0), bottom, Tex2F()};
        _quad[2] = V3F_C4B_T2F{Vec3(0, h, 0), top, Tex2F()};
        _quad[3] = V3F_C4B_T2F{Vec3(w, h, 0), top, Tex2F()};
        const TrianglesCommand::Triangles triangles = TrianglesCommand::quad(_quad);
        // The quad has no texture, uses non-premultiplied alpha blending and is drawn at the
        // node's global z order.
        _colorCommand.init(_globalZOrder, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, triangles, transform);
        renderer->addCommand(&_colorCommand, this);
    }
    Widget::draw(renderer, transform, flags);
}

} // namespace ui
} // namespace cocos2d
