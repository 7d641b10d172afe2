/*
 * Draws a region of a texture stretched to the node's content size as nine quads. The insets say
 * where the region is cut, stops() places those cuts in node space, and updateGrid() fills 16
 * shared vertices and 54 indices, which draw() submits as one triangles command. The node retains
 * its texture, releasing it on re-initialisation or destruction. The grid is rebuilt on every
 * draw, so changes to the content size, insets, colour or opacity show up without any extra call.
 */
#include "engine/ui/Scale9Sprite.h"

#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace ui {

namespace {

// Splits a length into [start cap, stretched middle, end cap] positions; caps shrink evenly when
// the length cannot hold both.
void stops(float length, float startCap, float endCap, float out[4]) {
    const float caps = startCap + endCap;
    // Example: length 30 with caps of 20 and 20 gives fit 0.75, so both caps become 15 and the
    // stops are 0, 15, 15, 30, leaving the middle empty. Checking caps > 0 means no division by
    // zero when both caps are zero.
    if (caps > length && caps > 0.0f) {
        const float fit = length / caps;
        startCap *= fit;
        endCap *= fit;
    }
    out[0] = 0.0f;
    out[1] = startCap;
    out[2] = length - endCap;
    out[3] = length;
}

} // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithFile(file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    // Same as the file-first form with a zero rect, so the whole picture is used.
    return create(file, Rect::ZERO, capInsets);
}

Scale9Sprite::~Scale9Sprite() {
    CC_SAFE_RELEASE(_texture);
}

bool Scale9Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO, Rect::ZERO);
}

bool Scale9Sprite::initWithFile(const std::string& file) {
    return initWithFile(file, Rect::ZERO, Rect::ZERO);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A texture that cannot be loaded fails creation instead of leaving an empty sprite.
    return texture && initWithTexture(texture, rect, capInsets);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The new texture is retained before the old one is released, so re-initialising with the same
    // texture cannot drop its count to zero.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    _rect = rect;
    if (texture && rect.equals(Rect::ZERO))
        _rect = Rect(Vec2::ZERO, texture->getContentSize());
    _capInsets = capInsets;
    // The node starts at the region's own size, unstretched.
    setContentSize(_rect.size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
}

void Scale9Sprite::setContentSize(const Size& contentSize) {
    Node::setContentSize(Size(std::max(contentSize.width, 0.0f), std::max(contentSize.height, 0.0f)));
}

Rect Scale9Sprite::effectiveInsets() const {
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    if (_capInsets.equals(Rect::ZERO))
        return Rect(w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
    // Clamping keeps the centre cell inside the region: with width 90, an x of 100 becomes 90 and
    // its width becomes 0.
    const float x = std::clamp(_capInsets.origin.x, 0.0f, w);
    const float y = std::clamp(_capInsets.origin.y, 0.0f, h);
    return Rect(x, y, std::clamp(_capInsets.size.width, 0.0f, w - x), std::clamp(_capInsets.size.height, 0.0f, h - y));
}

// A 4 x 4 grid of vertices, rows from the bottom; the texture's rows run from the top.
void Scale9Sprite::updateGrid() {
    const Rect insets = effectiveInsets();
    const float texW = float(_texture->getPixelsWide());
    const float texH = float(_texture->getPixelsHigh());
    const float rx = _rect.origin.x;
    const float ry = _rect.origin.y;
    const float rw = _rect.size.width;
    const float rh = _rect.size.height;
    const float u[4] = {rx / texW, (rx + insets.origin.x) / texW, (rx + insets.getMaxX()) / texW, (rx + rw) / texW};
    // Row 0 is the bottom of the node but uses ry + rh, the bottom of the region in texture rows,
    // which run from the top.
    const float v[4] = {(ry + rh) / texH, (ry + insets.getMaxY()) / texH, (ry + insets.origin.y) / texH, ry / texH};
    float xs[4];
    float ys[4];
    // The left cap is the inset's x and the right cap is what lies past its maxX; for y, the
    // bottom cap is the part below maxY in texture terms. With a 90 x 60 region and insets (30,
    // 20, 30, 20), every cap on x is 30 and every cap on y is 20.
    stops(_contentSize.width, insets.origin.x, rw - insets.getMaxX(), xs);
    stops(_contentSize.height, rh - insets.getMaxY(), insets.origin.y, ys);
    // Uses the displayed colour and opacity, so those are baked into every vertex on each draw.
    const Color4B color(_displayedColor, _displayedOpacity);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            _verts[row * 4 + col] = V3F_C4B_T2F{Vec3(xs[col], ys[row], 0.0f), color, Tex2F(u[col], v[row])};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Vertex (row, col) is at row * 4 + col. For row 1, col 2: bl = 6, and the triangles
            // are 6, 7, 10 and 10, 7, 11.
            const unsigned short bl = static_cast<unsigned short>(row * 4 + col);
            const unsigned short quad[6] = {bl,
                                            static_cast<unsigned short>(bl + 1),
                                            static_cast<unsigned short>(bl + 4),
                                            static_cast<unsigned short>(bl + 4),
                                            static_cast<unsigned short>(bl + 1),
                                            static_cast<unsigned short>(bl + 5)};
            std::copy(quad, quad + 6, _indices + n);
            n += 6;
        }
    }
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Skips drawing with nothing to draw; the pixel checks also keep the division by texture size
    // away from zero.
    if (!renderer || !_texture || _rect.size.width <= 0.0f || _rect.size.height <= 0.0f ||
        _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0)
        return;
    updateGrid();
    TrianglesCommand::Triangles triangles;
    triangles.verts = _verts;
    triangles.vertCount = 16;
    triangles.indices = _indices;
    triangles.indexCount = 54;
    _command.init(_globalZOrder, _texture, _blendFunc, triangles, transform);
    renderer->addCommand(&_command, this);
}

} // namespace ui
} // namespace cocos2d
