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
    if (styleText.empty() || styleText.size() > 1)
        return;
    _passwordStyleText = styleText;
    refreshShown();
}

std::string UICCTextField::shownText() const {
    if (!_passwordEnabled)
        return TextFieldTTF::shownText();
    std::string shown;
    for (int i = 0; i < getCharCount(); ++i)
        shown += _passwordStyleText;
    return shown;
}

} // namespace ui
} // namespace cocos2d
