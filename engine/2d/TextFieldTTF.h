#pragma once

#include "engine/2d/Label.h"
#include "engine/base/events/IMEDelegate.h"

namespace cocos2d {

// A one-line text field drawn by its Label: it shows its placeholder (in the placeholder colour)
// while empty, and its text otherwise (as bullets for a secure entry). Typed text reaches it
// only while it is attached to the input method. getString, setString and the text colour are
// the field's own: through a Label pointer the label sees the shown text and colour instead.
class TextFieldTTF : public Label, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);

    void setString(const std::string& text) override;
    const std::string& getString() const { return _inputText; }
    // Characters (code points), not bytes.
    int getCharCount() const { return _charCount; }

    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setColorSpaceHolder(const Color4B& color);
    const Color4B& getColorSpaceHolder() const { return _colorSpaceHolder; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _colorText; }

    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return _secureTextEntry; }

    bool attachWithIME() override;
    bool detachWithIME() override;
    bool isAttachedWithIME() const { return _attached; }

    // The input method's edits, also callable directly.
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

protected:
    TextFieldTTF() = default;

    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);

    bool canAttachWithIME() override { return true; }
    void didAttachWithIME() override { _attached = true; }
    bool canDetachWithIME() override { return true; }
    void didDetachWithIME() override { _attached = false; }
    const std::string& getContentText() override { return _inputText; }

    // What the label shows for a non-empty text.
    virtual std::string shownText() const;
    void refreshShown();

private:
    std::string _inputText;
    int _charCount = 0;
    std::string _placeHolder;
    Color4B _colorSpaceHolder = Color4B(127, 127, 127, 255);
    Color4B _colorText = Color4B::WHITE;
    bool _secureTextEntry = false;
    bool _attached = false;
};

} // namespace cocos2d
