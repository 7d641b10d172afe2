/*
 * Builds a button from three image renderers and a system-font label, all added as protected
 * children, stretched to the button's size and centred. Loading the normal picture or changing the
 * title resizes the button from getVirtualRendererSize; the other pictures and nine-slicing only
 * re-lay out. The press-state callbacks pick the shown picture through show, falling back to the
 * normal one without a pressed or disabled texture.
 */
#include "engine/ui/Button.h"

#include "engine/2d/Label.h"
#include "engine/ui/ImageRenderer.h"
#include "engine/ui/TextureLoading.h"

#include <new>

namespace cocos2d {
namespace ui {

namespace {
const char* const kDefaultFont = "sans-serif";
const float kDefaultTitleSize = 10.0f;
} // namespace

Button* Button::create() {
    // nothrow new gives null instead of throwing. A button whose init fails is released, so
    // callers get either an autoreleased, initialised button or null.
    auto* button = new (std::nothrow) Button();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    CC_SAFE_RELEASE(button);
    return nullptr;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    Button* button = create();
    // A null from create skips loading and is returned as is.
    if (button)
        button->loadTextures(normalImage, selectedImage, disableImage, texType);
    return button;
}

bool Button::init() {
    _normalRenderer = ImageRenderer::create();
    _pressedRenderer = ImageRenderer::create();
    _disabledRenderer = ImageRenderer::create();
    _titleRenderer = Label::createWithSystemFont(std::string(), kDefaultFont, kDefaultTitleSize, Size::ZERO,
                                                 TextHAlignment::CENTER, TextVAlignment::CENTER);
    // Any renderer that cannot be made fails init; Widget::init runs only after all four are
    // children.
    if (!_normalRenderer || !_pressedRenderer || !_disabledRenderer || !_titleRenderer)
        return false;
    for (Node* renderer : {static_cast<Node*>(_normalRenderer), static_cast<Node*>(_pressedRenderer),
                           static_cast<Node*>(_disabledRenderer), static_cast<Node*>(_titleRenderer)})
        addProtectedChild(renderer);
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadPicture(ImageRenderer* renderer, const std::string& file, TextureResType texType) {
    // An empty name clears that renderer's texture, so hasTexture turns false and the press-state
    // fallbacks apply.
    if (file.empty())
        renderer->loadTexture(std::string());
    else
        loadWidgetTexture(renderer, file, texType, "Button");
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    loadPicture(_normalRenderer, normal, texType);
    // Only the normal picture sets the button's size; see getVirtualRendererSize.
    updateContentSizeWithVirtualRenderer();
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    loadPicture(_pressedRenderer, selected, texType);
    // The pressed picture does not resize the button; it is only stretched and centred to the
    // current size.
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    loadPicture(_disabledRenderer, disabled, texType);
    onSizeChanged();
}

void Button::setTitleText(const std::string& text) {
    _titleRenderer->setString(text);
    updateContentSizeWithVirtualRenderer();
}

const std::string& Button::getTitleText() const {
    return _titleRenderer->getString();
}

// The title's own colour is part of its text; the button's colour tints it on top.
void Button::setTitleColor(const Color3B& color) {
    // Only RGB changes; the label's existing text alpha is kept.
    _titleRenderer->setTextColor(Color4B(color, _titleRenderer->getTextColor().a));
}

Color3B Button::getTitleColor() const {
    return Color3B(_titleRenderer->getTextColor());
}

void Button::setTitleFontSize(float size) {
    _titleRenderer->setSystemFontSize(size);
    updateContentSizeWithVirtualRenderer();
}

float Button::getTitleFontSize() const {
    return _titleRenderer->getSystemFontSize();
}

void Button::setTitleFontName(const std::string& fontName) {
    _titleRenderer->setSystemFontName(fontName);
    updateContentSizeWithVirtualRenderer();
}

const std::string& Button::getTitleFontName() const {
    return _titleRenderer->getSystemFontName();
}

void Button::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    for (ImageRenderer* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer})
        renderer->setScale9Enabled(enabled);
    onSizeChanged();
}

void Button::setCapInsets(const Rect& capInsets) {
    for (ImageRenderer* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer})
        renderer->setCapInsets(capInsets);
}

Size Button::getVirtualRendererSize() const {
    // The normal picture's texture size wins. Without one, the title label's size is used, and
    // zero before init has made the title.
    if (_normalRenderer && _normalRenderer->hasTexture())
        return _normalRenderer->getTextureSize();
    return _titleRenderer ? _titleRenderer->getContentSize() : Size::ZERO;
}

void Button::onSizeChanged() {
    // Returns early while the title label does not exist yet, before init has created it.
    if (!_titleRenderer)
        return;
    // For a 100 x 40 button, every picture is sized 100 x 40 and placed at (50, 20); the title is
    // only moved to (50, 20).
    const Vec2 centre(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
    for (ImageRenderer* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer}) {
        renderer->setContentSize(_contentSize);
        renderer->setPosition(centre);
    }
    _titleRenderer->setPosition(centre);
}

void Button::show(ImageRenderer* picture, float zoom) {
    for (ImageRenderer* renderer : {_normalRenderer, _pressedRenderer, _disabledRenderer}) {
        renderer->setVisible(renderer == picture);
        // Hidden pictures are reset to scale 1 so a zoom never lingers on them; the title always
        // takes the zoom.
        renderer->setScale(renderer == picture ? zoom : 1.0f);
    }
    _titleRenderer->setScale(zoom);
}

void Button::onPressStateChangedToNormal() {
    show(_normalRenderer, 1.0f);
}

void Button::onPressStateChangedToPressed() {
    // With a pressed texture, that picture is shown unzoomed. Otherwise the normal picture grows
    // by _zoomScale (1.1 with the default 0.1) unless the pressed action is off.
    if (_pressedRenderer->hasTexture())
        show(_pressedRenderer, 1.0f);
    else
        show(_normalRenderer, _pressedActionEnabled ? 1.0f + _zoomScale : 1.0f);
}

void Button::onPressStateChangedToDisabled() {
    // Without a disabled texture, the normal picture stays on show, unzoomed.
    show(_disabledRenderer->hasTexture() ? _disabledRenderer : _normalRenderer, 1.0f);
}

} // namespace ui
} // namespace cocos2d
