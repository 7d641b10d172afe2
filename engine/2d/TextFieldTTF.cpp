/*
 * Keeps the typed text, its code-point count, the placeholder, two colours and the secure flag,
 * and mirrors them into the Label. Every setter stores its value and then calls refreshShown.
 * refreshShown shows the placeholder in the placeholder colour while the text is empty, and
 * otherwise the text, or bullets, in the text colour. Input method edits arrive through insertText
 * and deleteBackward, which both go through setString, so the character count stays in step with
 * the text.
 */
#include "engine/2d/TextFieldTTF.h"

#include "engine/base/Macros.h"
#include "engine/base/events/IMEDispatcher.h"

#include <new>

namespace cocos2d {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so masking the top two bits and comparing with
// 0x80 picks them out.
bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Counting only lead bytes gives the number of code points: "é" takes two bytes but has one lead
// byte, so it counts as 1.
int countCharacters(const std::string& utf8) {
    int count = 0;
    for (char byte : utf8)
        if (!isContinuationByte(byte))
            ++count;
    return count;
}

} // namespace

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    auto* field = new (std::nothrow) TextFieldTTF();
    if (field && field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    CC_SAFE_RELEASE(field);
    return nullptr;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    // The label starts with an empty string, so refreshShown then puts up the placeholder.
    if (!initWithSystemFont("", fontName, fontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP))
        return false;
    _placeHolder = placeholder;
    refreshShown();
    return true;
}

void TextFieldTTF::setString(const std::string& text) {
    _inputText = text;
    _charCount = countCharacters(text);
    refreshShown();
}

void TextFieldTTF::setPlaceHolder(const std::string& placeholder) {
    _placeHolder = placeholder;
    refreshShown();
}

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    _colorSpaceHolder = color;
    refreshShown();
}

void TextFieldTTF::setTextColor(const Color4B& color) {
    _colorText = color;
    refreshShown();
}

void TextFieldTTF::setSecureTextEntry(bool secure) {
    _secureTextEntry = secure;
    refreshShown();
}

bool TextFieldTTF::attachWithIME() {
    return IMEDelegate::attachWithIME();
}

bool TextFieldTTF::detachWithIME() {
    return IMEDelegate::detachWithIME();
}

// Enter arrives as a line feed: the text before it is kept and editing ends.
void TextFieldTTF::insertText(const char* text, size_t length) {
    const std::string typed(text, length);
    // Text after the first line feed is dropped: "ab\ncd" appends "ab" and then detaches.
    const size_t lineEnd = typed.find('\n');
    const std::string kept = typed.substr(0, lineEnd);
    if (!kept.empty())
        setString(_inputText + kept);
    if (lineEnd != std::string::npos)
        detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (_inputText.empty())
        return;
    // Steps back over continuation bytes to the lead byte, so a whole multi-byte character is
    // removed and never just part of one.
    size_t cut = _inputText.size() - 1;
    while (cut > 0 && isContinuationByte(_inputText[cut]))
        --cut;
    setString(_inputText.substr(0, cut));
}

std::string TextFieldTTF::shownText() const {
    if (!_secureTextEntry)
        return _inputText;
    std::string bullets;
    // One bullet per counted code point, not per byte.
    for (int i = 0; i < _charCount; ++i)
        bullets += "\xE2\x80\xA2";
    return bullets;
}

void TextFieldTTF::refreshShown() {
    const bool empty = _inputText.empty();
    // The base setters are named explicitly because the unqualified names here are the field's
    // own, and calling them would overwrite the typed text.
    Label::setTextColor(empty ? _colorSpaceHolder : _colorText);
    Label::setString(empty ? _placeHolder : shownText());
}

} // namespace cocos2d
