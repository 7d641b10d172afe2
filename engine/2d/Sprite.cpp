/*
 * Turns a file, a texture or a PolygonInfo into a sprite showing one textured quad. Every factory
 * and init overload ends in initWithTexture(texture, rect), which initialises the Node, takes the
 * texture and sets the texture rectangle, and with it the content size. The sprite retains its
 * texture until it is replaced or the sprite is destroyed. Each draw rebuilds the quad from the
 * rectangle, flips, colour and opacity, then hands the renderer one triangles command.
 */
#include "engine/2d/Sprite.h"

#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <new>
#include <utility>

namespace cocos2d {

Sprite* Sprite::create(const std::string& filename) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(),
                                     [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::create(const PolygonInfo& info) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithPolygon(info); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(),
                                     [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(),
                                     [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite::Sprite() {
    // Set in the constructor, so every init path shares the centred anchor.
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    // Gives back the retain that setTexture took.
    CC_SAFE_RELEASE(_texture);
}

bool Sprite::init() {
    // With no texture and a zero rectangle the content size is 0x0, and draw returns at once.
    return initWithTexture(nullptr, Rect::ZERO);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture)
        return false;
    // Set only after the image loaded; initWithTexture leaves _fileName alone.
    _fileName = filename;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture)
        return false;
    _fileName = filename;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithPolygon(const PolygonInfo& info) {
    if (!initWithFile(info.filename, info.rect))
        return false;
    // Kept only once loading succeeded, so a failed init leaves the old info.
    _polygonInfo = info;
    return true;
}

void Sprite::setPolygonInfo(const PolygonInfo& info) {
    _polygonInfo = info;
    setTextureRect(info.rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // A texture of 64x32 points gives the rectangle (0, 0, 64, 32).
    const Rect rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init())
        return false;
    setTexture(texture);
    // A fresh sprite has an empty rectangle, so setTexture has already chosen the whole texture;
    // the rectangle given here then replaces it.
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) {
        _fileName = filename;
        setTexture(texture);
        // Unlike setTexture(Texture2D*), this always shows the whole new texture.
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    }
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture)
        return;
    // Retaining before releasing keeps the new texture alive even if only the old reference held
    // it.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    if (texture && (_rect.size.width <= 0.0f || _rect.size.height <= 0.0f))
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    setContentSize(rect.size);
}

// Corners in the order bottom-left, bottom-right, top-left, top-right; texture rows run top down.
void Sprite::updateQuad() {
    // Example: a 256x128 pixel texture and a rectangle at (64, 32) of size 32x32 give left 0.25,
    // right 0.375, top 0.25, bottom 0.5.
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
    // A texture with no pixels would divide by zero, so the whole 0..1 range is used instead.
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0) {
        const float texW = float(_texture->getPixelsWide());
        const float texH = float(_texture->getPixelsHigh());
        left = _rect.origin.x / texW;
        right = (_rect.origin.x + w) / texW;
        top = _rect.origin.y / texH;
        bottom = (_rect.origin.y + h) / texH;
    }
    // Flips swap texture coordinates, not vertices, so the quad keeps its place and size.
    if (_flippedX)
        std::swap(left, right);
    if (_flippedY)
        std::swap(top, bottom);
    const Color4B color(_displayedColor, _displayedOpacity);
    const Vec3 corners[4] = {{0, 0, 0}, {w, 0, 0}, {0, h, 0}, {w, h, 0}};
    // The bottom corners (y = 0) take the v of the rectangle's lower edge, because texture rows
    // run top down.
    const Tex2F uv[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    for (int i = 0; i < 4; ++i)
        _quad[i] = V3F_C4B_T2F{corners[i], color, uv[i]};
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_texture || _rect.size.width <= 0.0f || _rect.size.height <= 0.0f)
        return;
    // Rebuilt on every draw, so changes to colour, opacity, flips or the rectangle show without
    // any dirty flag.
    updateQuad();
    const TrianglesCommand::Triangles triangles = TrianglesCommand::quad(_quad);
    _command.init(_globalZOrder, _texture, _blendFunc, triangles, transform);
    renderer->addCommand(&_command, this);
}

} // namespace cocos2d
