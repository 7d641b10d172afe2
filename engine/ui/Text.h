#pragma once

#include "engine/2d/FontDefinition.h"
#include "engine/ui/Widget.h"

#include <string>

namespace cocos2d {

class Label;

namespace ui {

// A widget that shows text through a Label. By default it takes the text's size; with
// ignoreContentAdaptWithSize(false) the text is set into the content size (wrapping, aligned).
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    int getStringLength() const;

    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const;

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void disableEffect();

    void setTextAreaSize(const Size& size);
    Size getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;

    Label* getVirtualRenderer() const { return _labelRenderer; }
    Size getVirtualRendererSize() const override;
    std::string getDescription() const override { return "Label"; }

protected:
    Text() = default;
    void onSizeChanged() override;

private:
    // The text changed: the label has a new size.
    void textChanged();

    Label* _labelRenderer = nullptr;
};

} // namespace ui
} // namespace cocos2d
