/*
 * Extends TextFieldTTF with a one-character password mask and a single edit listener. Attach and
 * detach are always reported; insertions and deletions are reported only when they change the
 * character count. Every report goes through tell(), which keeps the field alive during the call.
 */
#include "engine/ui/UICCTextField.h"

#include "engine/base/Macros.h"

#include <new>

namespace cocos2d {
namespace ui {

UICCTextField* UICCTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    auto* field = new (std::nothrow) UICCTextField();
    if (field && field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    CC_SAFE_RELEASE(field);
    return nullptr;
}

void UICCTextField::setPasswordEnabled(bool enabled) {
    _passwordEnabled = enabled;
    refreshShown();
}

// Only a single character is taken as the password character.
void UICCTextField::setPasswordStyleText(const std::string& styleText) {
    // Strings empty or longer than one byte are ignored.
    if (styleText.empty() || styleText.size() > 1)
        return;
    _passwordStyleText = styleText;
    refreshShown();
}

std::string UICCTextField::shownText() const {
    if (!_passwordEnabled)
        return TextFieldTTF::shownText();
    std::string shown;
    // One mask string per character: five characters with "*" show "*****".
    for (int i = 0; i < getCharCount(); ++i)
        shown += _passwordStyleText;
    return shown;
}

// The listener may end the field's widget: the field stays alive until it returns.
void UICCTextField::tell(EditKind kind) {
    if (!_editListener)
        return;
    retain();
    // Works on a copy, so clearing the listener during the call, as the widget's destructor does,
    // leaves the running function intact.
    const EditListener listener = _editListener;
    listener(kind);
    release();
}

void UICCTextField::didAttachWithIME() {
    TextFieldTTF::didAttachWithIME();
    tell(EditKind::Attach);
}

void UICCTextField::didDetachWithIME() {
    TextFieldTTF::didDetachWithIME();
    tell(EditKind::Detach);
}

void UICCTextField::insertText(const char* text, size_t length) {
    const int before = getCharCount();
    TextFieldTTF::insertText(text, length);
    // An insertion that adds no characters sends no event.
    if (getCharCount() != before)
        tell(EditKind::Insert);
}

void UICCTextField::deleteBackward() {
    const int before = getCharCount();
    TextFieldTTF::deleteBackward();
    // Deleting from an empty field sends no event.
    if (getCharCount() != before)
        tell(EditKind::DeleteBackward);
}

} // namespace ui
} // namespace cocos2d
