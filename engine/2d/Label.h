#pragma once

#include "engine/2d/Node.h"
#include "engine/2d/TTFConfig.h"
#include "engine/2d/TextRasterizer.h"
#include "engine/math/BlendFunc.h"
#include "engine/math/VertexTypes.h"
#include "engine/renderer/TrianglesCommand.h"

#include <string>

namespace cocos2d {

class Texture2D;

// A block of UTF-8 text drawn from a font through FreeType. The font is a system font name
// ("sans-serif", "Arial", ...: DejaVu faces) or a .ttf file found through FileUtils. The text is
// set into a texture whenever it or its style changes; the content size follows at once (also
// without a GL context). Anchored at its centre. The text colour and the outline are part of the
// texture; the node's colour and opacity tint it.
class Label : public Node {
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& font, float fontSize,
                         const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                         TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // The configuration's font file and size; a maximum line width above 0 wraps the lines.
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

    // The configuration the label was made with (a copy; default for other labels).
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Characters (code points), not bytes.
    int getStringLength() const;

    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _style.fontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _style.fontSize; }

    // A zero side grows with the text; a width makes lines wrap inside it.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _style.dimensions; }
    void setWidth(float width) { setDimensions(width, _style.dimensions.height); }
    float getWidth() const { return _style.dimensions.width; }
    void setHeight(float height) { setDimensions(_style.dimensions.width, height); }
    float getHeight() const { return _style.dimensions.height; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _style.vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_style.hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _style.hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _style.vAlignment; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _style.textColor; }

    // A border of outlineSize pixels around the glyphs; sizes below 1 leave the outline as it is.
    // The content size grows by the border on each side.
    void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    void disableEffect();
    bool isOutlineEnabled() const { return _style.outlineSize > 0; }
    int getOutlineSize() const { return _style.outlineSize; }
    const Color4B& getEffectColor() const { return _style.outlineColor; }

    // The texture holding the set text (null for empty text).
    Texture2D* getTexture() const { return _texture; }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Label();
    ~Label() override;

    bool initWithSystemFont(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                            TextHAlignment hAlignment, TextVAlignment vAlignment);
    // Sets the text again into a new texture and takes its size as the content size.
    void updateContent();

    std::string _text;
    TextStyle _style;
    TTFConfig _ttfConfig;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    V3F_C4B_T2F _quad[4];
    TrianglesCommand _command;
};

} // namespace cocos2d
