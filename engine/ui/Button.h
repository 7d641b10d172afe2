#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace cocos2d {

class Label;

namespace ui {

class ImageRenderer;

// A pressable widget: a normal, a pressed and a disabled picture and a title centred on them.
// It takes touches from the start. While pressed it shows the pressed picture, or the normal
// one zoomed when there is none. Its size is the normal picture's (or the title's without one).
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    bool init() override;

    // An empty name leaves that picture out.
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const;
    Label* getTitleRenderer() const { return _titleRenderer; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);

    // Zoom of the normal picture while pressed when there is no pressed picture.
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    Size getVirtualRendererSize() const override;
    std::string getDescription() const override { return "Button"; }

protected:
    Button() = default;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    // Shows one picture; the others are hidden.
    void show(ImageRenderer* picture, float zoom);
    void loadPicture(ImageRenderer* renderer, const std::string& file, TextureResType texType);

    ImageRenderer* _normalRenderer = nullptr;
    ImageRenderer* _pressedRenderer = nullptr;
    ImageRenderer* _disabledRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    bool _scale9Enabled = false;
    bool _pressedActionEnabled = true;
    float _zoomScale = 0.1f;
};

} // namespace ui
} // namespace cocos2d
