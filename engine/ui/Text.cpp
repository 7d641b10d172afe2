/*
 * Implements a text widget that forwards its text, font, colour, outline and alignment settings to
 * a Label held as a protected child. Setters that can change the label's size call textChanged,
 * which refits the widget's content size to the label; the colour and alignment setters do not.
 * onSizeChanged keeps the label at the content centre and, when content adaptation is off, sets
 * the text into the content size.
 */
#include "engine/ui/Text.h"

#include "engine/2d/Label.h"

#include <new>

namespace cocos2d {
namespace ui {

namespace {
const char* const kDefaultFont = "sans-serif";
const float kDefaultFontSize = 10.0f;
} // namespace

Text* Text::create() {
    auto* text = new (std::nothrow) Text();
    if (text && text->init()) {
        text->autorelease();
        return text;
    }
    // Releases a half-built text; a null from the allocation is also accepted here.
    CC_SAFE_RELEASE(text);
    return nullptr;
}

Text* Text::create(const std::string& textContent, const std::string& fontName, float fontSize) {
    Text* text = create();
    if (text) {
        // Each setter refits the size, so after all three the widget matches the final text in the
        // given font.
        text->setFontName(fontName);
        text->setFontSize(fontSize);
        text->setString(textContent);
    }
    return text;
}

bool Text::init() {
    // The label is made before Widget::init runs; if it cannot be made, init fails and create
    // returns null.
    _labelRenderer = Label::createWithSystemFont(std::string(), kDefaultFont, kDefaultFontSize);
    if (!_labelRenderer)
        return false;
    addProtectedChild(_labelRenderer);
    return Widget::init();
}

void Text::setString(const std::string& text) {
    _labelRenderer->setString(text);
    textChanged();
}

const std::string& Text::getString() const {
    return _labelRenderer->getString();
}

int Text::getStringLength() const {
    return _labelRenderer->getStringLength();
}

void Text::setFontSize(float size) {
    _labelRenderer->setSystemFontSize(size);
    textChanged();
}

float Text::getFontSize() const {
    return _labelRenderer->getSystemFontSize();
}

void Text::setFontName(const std::string& name) {
    _labelRenderer->setSystemFontName(name);
    textChanged();
}

const std::string& Text::getFontName() const {
    return _labelRenderer->getSystemFontName();
}

void Text::setTextColor(const Color4B& color) {
    // Colour does not change the label's size, so there is no refit.
    _labelRenderer->setTextColor(color);
}

const Color4B& Text::getTextColor() const {
    return _labelRenderer->getTextColor();
}

void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _labelRenderer->enableOutline(outlineColor, outlineSize);
    textChanged();
}

void Text::disableEffect() {
    _labelRenderer->disableEffect();
    textChanged();
}

void Text::setTextAreaSize(const Size& size) {
    // Fixing the label's dimensions changes how it wraps, so the widget is refitted.
    _labelRenderer->setDimensions(size.width, size.height);
    textChanged();
}

Size Text::getTextAreaSize() const {
    return _labelRenderer->getDimensions();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _labelRenderer->setHorizontalAlignment(alignment);
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return _labelRenderer->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _labelRenderer->setVerticalAlignment(alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return _labelRenderer->getVerticalAlignment();
}

Size Text::getVirtualRendererSize() const {
    return _labelRenderer ? _labelRenderer->getContentSize() : Size::ZERO;
}

void Text::textChanged() {
    updateContentSizeWithVirtualRenderer();
}

// A text given a size of its own is set inside that size; otherwise it keeps its natural size.
void Text::onSizeChanged() {
    // Size changes before the label exists are ignored.
    if (!_labelRenderer)
        return;
    // Only a text given a size of its own wraps into it; otherwise the label keeps its natural
    // size.
    if (!isIgnoreContentAdaptWithSize())
        _labelRenderer->setDimensions(_contentSize.width, _contentSize.height);
    _labelRenderer->setPosition(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
}

} // namespace ui
} // namespace cocos2d
