#pragma once

#include "engine/2d/TextFieldTTF.h"

namespace cocos2d {
namespace ui {

// The text field inside the UI module's text-field widget; its password mode shows one
// password character per character of the text.
class UICCTextField : public TextFieldTTF {
public:
    static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return _passwordEnabled; }
    void setPasswordStyleText(const std::string& styleText);

protected:
    UICCTextField() = default;
    std::string shownText() const override;

private:
    bool _passwordEnabled = false;
    std::string _passwordStyleText = "*";
};

} // namespace ui
} // namespace cocos2d
