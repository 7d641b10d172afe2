/*
 * Wraps an ImageRenderer held as a protected child and forwards the picture, nine-slice and inset
 * settings to it. After a load it calls updateContentSizeWithVirtualRenderer;
 * getVirtualRendererSize reports the texture size. onSizeChanged stretches the renderer over the
 * widget's content size and centres it.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/TextureLoading.h"

#include <new>

namespace cocos2d {
namespace ui {

ImageView* ImageView::create() {
    auto* view = new (std::nothrow) ImageView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    CC_SAFE_RELEASE(view);
    return nullptr;
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    ImageView* view = create();
    // A failed load still returns the view, just without a picture.
    if (view)
        view->loadTexture(imageFileName, texType);
    return view;
}

bool ImageView::init() {
    // The renderer is made before Widget::init runs, and a failed create fails init.
    // getVirtualRendererSize and onSizeChanged also check it for null.
    _imageRenderer = ImageRenderer::create();
    if (!_imageRenderer)
        return false;
    addProtectedChild(_imageRenderer);
    return Widget::init();
}

bool ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    const bool loaded = loadWidgetTexture(_imageRenderer, fileName, texType, "ImageView");
    updateContentSizeWithVirtualRenderer();
    return loaded;
}

const std::string& ImageView::getFileName() const {
    return _imageRenderer->getFile();
}

void ImageView::setScale9Enabled(bool enabled) {
    _imageRenderer->setScale9Enabled(enabled);
    // The widget's size is re-applied to the renderer after the switch between sprite and
    // nine-slice.
    onSizeChanged();
}

bool ImageView::isScale9Enabled() const {
    return _imageRenderer->isScale9Enabled();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    _imageRenderer->setCapInsets(capInsets);
}

const Rect& ImageView::getCapInsets() const {
    return _imageRenderer->getCapInsets();
}

Size ImageView::getVirtualRendererSize() const {
    return _imageRenderer ? _imageRenderer->getTextureSize() : Size::ZERO;
}

void ImageView::onSizeChanged() {
    if (!_imageRenderer)
        return;
    _imageRenderer->setContentSize(_contentSize);
    // The renderer is anchored at its middle, so it is placed at half the size. For example, a 100
    // by 40 widget puts it at (50, 20).
    _imageRenderer->setPosition(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
}

} // namespace ui
} // namespace cocos2d
