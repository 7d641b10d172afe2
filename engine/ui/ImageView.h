#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace cocos2d {
namespace ui {

class ImageRenderer;

// A widget that shows one picture. By default it takes the picture's size; with
// ignoreContentAdaptWithSize(false) the picture is stretched over the content size (nine-sliced
// when scale9 is on). A missing picture leaves the widget empty, with a log line.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    bool init() override;

    // False when the picture cannot be loaded.
    bool loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    const std::string& getFileName() const;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const;
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const;

    Size getVirtualRendererSize() const override;
    std::string getDescription() const override { return "ImageView"; }

protected:
    ImageView() = default;
    void onSizeChanged() override;

private:
    ImageRenderer* _imageRenderer = nullptr;
};

} // namespace ui
} // namespace cocos2d
