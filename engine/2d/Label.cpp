/*
 * Every factory reaches initWithSystemFont with a font name or file name. Most setters store into
 * _style and call updateContent only when the value changed. updateContent rasterizes the whole
 * text into a fresh texture and sets the content size from it. draw maps that texture onto one
 * quad tinted by the node's colour and opacity.
 */
#include "engine/2d/Label.h"

#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

#include <new>

namespace cocos2d {

Label* Label::create() {
    return create(std::string(), "sans-serif", 12.0f);
}

Label* Label::create(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWithSystemFont(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new (std::nothrow) Label();
    if (label && label->initWithSystemFont(text, font, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    // A failed init releases the half-built label here, so callers get either nullptr or an
    // initialised, autoreleased label.
    CC_SAFE_RELEASE(label);
    return nullptr;
}

// The font name is a file name here; a missing file falls back to DejaVu Sans like any name.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWithSystemFont(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    // Only the width is fixed, so lines wrap inside it; a height of 0 lets the text grow
    // downwards, and a maxLineWidth of 0 or below leaves both sides free.
    const Size dimensions(maxLineWidth > 0 ? float(maxLineWidth) : 0.0f, 0.0f);
    Label* label = createWithSystemFont(text, ttfConfig.fontFilePath, float(ttfConfig.fontSize), dimensions, hAlignment,
                                        TextVAlignment::TOP);
    // Stored only so that getTTFConfig can report it; rendering used the file and size passed
    // above, and no other field of the config reaches _style.
    if (label)
        label->_ttfConfig = ttfConfig;
    return label;
}

Label::Label() {
    // Set in the constructor so that every factory, and any subclass, starts anchored at the
    // centre.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Label::~Label() {
    CC_SAFE_RELEASE(_texture);
}

bool Label::initWithSystemFont(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init())
        return false;
    _text = text;
    _style.fontName = font;
    _style.fontSize = fontSize;
    _style.dimensions = dimensions;
    _style.hAlignment = hAlignment;
    _style.vAlignment = vAlignment;
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text)
        return;
    _text = text;
    updateContent();
}

int Label::getStringLength() const {
    // Counts decoded code points, so "é" (two bytes in UTF-8) counts as 1.
    return int(TextRasterizer::decodeUtf8(_text).size());
}

void Label::setSystemFontName(const std::string& fontName) {
    if (fontName == _style.fontName)
        return;
    _style.fontName = fontName;
    updateContent();
}

void Label::setSystemFontSize(float fontSize) {
    if (fontSize == _style.fontSize)
        return;
    _style.fontSize = fontSize;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    const Size dimensions(width, height);
    if (dimensions.equals(_style.dimensions))
        return;
    _style.dimensions = dimensions;
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, _style.vAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _style.hAlignment && vAlignment == _style.vAlignment)
        return;
    _style.hAlignment = hAlignment;
    _style.vAlignment = vAlignment;
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    if (color == _style.textColor)
        return;
    _style.textColor = color;
    updateContent();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _style.outlineColor = outlineColor;
    // A size of 0 or below keeps the current size, so while it is still 0 the colour is stored but
    // isOutlineEnabled stays false.
    if (outlineSize > 0)
        _style.outlineSize = outlineSize;
    updateContent();
}

void Label::disableEffect() {
    // Size 0 is the off state, so disabling twice costs no second render.
    if (_style.outlineSize == 0)
        return;
    _style.outlineSize = 0;
    updateContent();
}

void Label::updateContent() {
    // The old texture is released first, so a failed render leaves an empty label rather than
    // stale text.
    CC_SAFE_RELEASE_NULL(_texture);
    TextBitmap bitmap;
    if (TextRasterizer::render(_text, _style, &bitmap)) {
        auto* texture = new (std::nothrow) Texture2D();
        const Size size(float(bitmap.width), float(bitmap.height));
        // On any failure the new texture is released and _texture stays null, which gives a zero
        // content size.
        if (texture && texture->initWithData(bitmap.rgba.data(), ssize_t(bitmap.rgba.size()),
                                             Texture2D::PixelFormat::RGBA8888, bitmap.width, bitmap.height, size))
            _texture = texture;
        else
            CC_SAFE_RELEASE(texture);
    }
    // A 120 by 30 bitmap gives a 120 by 30 node, which the middle anchor centres on its position.
    setContentSize(_texture ? _texture->getContentSize() : Size::ZERO);
}

// Corners bottom-left, bottom-right, top-left, top-right; the texture's rows run top down.
void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (!renderer || !_texture)
        return;
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    // Rebuilt on every draw, so changes in displayed colour or opacity apply without rendering the
    // text again.
    const Color4B color(_displayedColor, _displayedOpacity);
    const Vec3 corners[4] = {{0, 0, 0}, {w, 0, 0}, {0, h, 0}, {w, h, 0}};
    // v 0 is the texture's top row, so the bottom corners take v 1 to keep the text upright.
    const Tex2F uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i)
        _quad[i] = V3F_C4B_T2F{corners[i], color, uv[i]};
    const TrianglesCommand::Triangles triangles = TrianglesCommand::quad(_quad);
    // The quad and command are members rather than locals because the renderer receives a pointer
    // to the command.
    _command.init(_globalZOrder, _texture, _blendFunc, triangles, transform);
    renderer->addCommand(&_command, this);
}

} // namespace cocos2d
