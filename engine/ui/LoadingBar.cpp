/*
 * Shows a progress percentage by giving its ImageRenderer a visible width fraction of percent /
 * 100, cut from the left or right edge according to the direction. Changes to percent, direction
 * and size all end in showPercent. Loading a picture then calls
 * updateContentSizeWithVirtualRenderer; getVirtualRendererSize reports the texture size.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/TextureLoading.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace ui {

LoadingBar* LoadingBar::create() {
    auto* bar = new (std::nothrow) LoadingBar();
    if (bar && bar->init()) {
        bar->autorelease();
        return bar;
    }
    CC_SAFE_RELEASE(bar);
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    // The two-argument form loads a local file.
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    LoadingBar* bar = create();
    if (bar) {
        // The percent is applied after the texture. A failed load still returns the bar, without a
        // picture.
        bar->loadTexture(textureName, texType);
        bar->setPercent(percentage);
    }
    return bar;
}

bool LoadingBar::init() {
    // The renderer is created before Widget::init. The null checks in getVirtualRendererSize,
    // onSizeChanged and showPercent cover calls made when it does not exist.
    _barRenderer = ImageRenderer::create();
    if (!_barRenderer)
        return false;
    addProtectedChild(_barRenderer);
    return Widget::init();
}

void LoadingBar::setDirection(Direction direction) {
    _direction = direction;
    // A change of direction re-applies the cut at once.
    showPercent();
}

bool LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    const bool loaded = loadWidgetTexture(_barRenderer, texture, texType, "LoadingBar");
    updateContentSizeWithVirtualRenderer();
    return loaded;
}

const std::string& LoadingBar::getFileName() const {
    return _barRenderer->getFile();
}

void LoadingBar::setPercent(float percent) {
    // The percent is clamped to 0..100. For example, 150 becomes 100 and -5 becomes 0.
    _percent = std::min(100.0f, std::max(0.0f, percent));
    showPercent();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    _barRenderer->setScale9Enabled(enabled);
    onSizeChanged();
}

bool LoadingBar::isScale9Enabled() const {
    return _barRenderer->isScale9Enabled();
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    _barRenderer->setCapInsets(capInsets);
}

const Rect& LoadingBar::getCapInsets() const {
    return _barRenderer->getCapInsets();
}

Size LoadingBar::getVirtualRendererSize() const {
    return _barRenderer ? _barRenderer->getTextureSize() : Size::ZERO;
}

void LoadingBar::onSizeChanged() {
    if (!_barRenderer)
        return;
    _barRenderer->setContentSize(_contentSize);
    _barRenderer->setPosition(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
    // After the renderer is resized, the current percent and direction are applied to it again.
    showPercent();
}

void LoadingBar::showPercent() {
    if (_barRenderer)
        _barRenderer->setVisibleWidthFraction(_percent / 100.0f, _direction == Direction::RIGHT);
}

} // namespace ui
} // namespace cocos2d
