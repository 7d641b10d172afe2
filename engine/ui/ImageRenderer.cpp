/*
 * Draws one picture file through a single child, either a Sprite or a Scale9Sprite, fitted to this
 * node's content size. loadTexture and setScale9Enabled go through rebuild, which drops the old
 * child and makes a new one. setContentSize and setVisibleWidthFraction only re-run layOut on the
 * child already there. childRemoved hands the removed child to forgetPart along with _picture.
 */
#include "engine/ui/ImageRenderer.h"

#include "engine/2d/NodePart.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace ui {

ImageRenderer* ImageRenderer::create() {
    auto* renderer = new (std::nothrow) ImageRenderer();
    if (renderer && renderer->init()) {
        renderer->autorelease();
        return renderer;
    }
    CC_SAFE_RELEASE(renderer);
    return nullptr;
}

bool ImageRenderer::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool ImageRenderer::loadTexture(const std::string& file) {
    // An empty name never reaches the cache. A failed load clears both _file and the size, so
    // rebuild removes the old picture and makes none.
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    _file = texture ? file : std::string();
    _textureSize = texture ? texture->getContentSize() : Size::ZERO;
    rebuild();
    return texture != nullptr;
}

void ImageRenderer::setScale9Enabled(bool enabled) {
    // An unchanged setting skips the rebuild, and with it the loss and recreation of the child.
    if (enabled == _scale9Enabled)
        return;
    _scale9Enabled = enabled;
    rebuild();
}

void ImageRenderer::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    // Only a nine-slice child takes the insets now. A plain sprite keeps none, and the stored
    // insets are used when rebuild next makes a Scale9Sprite.
    if (auto* nineSlice = dynamic_cast<Scale9Sprite*>(_picture))
        nineSlice->setCapInsets(capInsets);
}

void ImageRenderer::setContentSize(const Size& contentSize) {
    Node::setContentSize(contentSize);
    layOut();
}

void ImageRenderer::setVisibleWidthFraction(float fraction, bool fromRight) {
    // The fraction is clamped to 0..1. For example, 1.4 becomes 1 and -0.2 becomes 0.
    _fraction = std::min(1.0f, std::max(0.0f, fraction));
    _fromRight = fromRight;
    layOut();
}

void ImageRenderer::rebuild() {
    // The old child is removed before the new one is attempted. As a result, an empty file name or
    // a failed create leaves no picture at all.
    if (_picture)
        removeChild(_picture, true);
    if (_file.empty())
        return;
    Node* picture = _scale9Enabled ? static_cast<Node*>(Scale9Sprite::create(_file, Rect::ZERO, _capInsets))
                                   : Sprite::create(_file);
    if (!picture)
        return;
    // A bottom-left anchor lets layOut place the picture by its left edge in this node's
    // coordinates.
    picture->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    adoptPart(this, _picture, picture);
    layOut();
}

void ImageRenderer::childRemoved(Node* child) {
    forgetPart(_picture, child);
}

void ImageRenderer::layOut() {
    if (!_picture)
        return;
    // Worked example: with content width 200 and fraction 0.25, the visible width is 50. Kept from
    // the right, the picture is placed at x = 150.
    const float width = _contentSize.width * _fraction;
    const bool shown = width > 0.0f && _contentSize.height > 0.0f;
    _picture->setVisible(shown);
    if (!shown)
        return;
    _picture->setPosition(_fromRight ? _contentSize.width - width : 0.0f, 0.0f);
    // For a sprite with texture width 100, fraction 0.25 and fromRight, the texture rect is (75,
    // 0, 25, h). The scale is 200 / 100 = 2, so the 25-wide slice draws 50 wide. A zero texture
    // side falls back to scale 1 rather than dividing by zero.
    if (auto* sprite = dynamic_cast<Sprite*>(_picture)) {
        const float textureWidth = _textureSize.width * _fraction;
        const float left = _fromRight ? _textureSize.width - textureWidth : 0.0f;
        sprite->setTextureRect(Rect(left, 0.0f, textureWidth, _textureSize.height));
        sprite->setScale(_textureSize.width > 0.0f ? _contentSize.width / _textureSize.width : 1.0f,
                         _textureSize.height > 0.0f ? _contentSize.height / _textureSize.height : 1.0f);
    } else {
        // A nine-slice picture is resized to the visible width, so it is squeezed rather than cut.
        _picture->setContentSize(Size(width, _contentSize.height));
    }
}

} // namespace ui
} // namespace cocos2d
