#pragma once

#include "engine/2d/TextFieldTTF.h"

#include <functional>

namespace cocos2d {
namespace ui {

// The text field inside the UI module's text-field and edit-box widgets; its password mode shows
// one password character per character of the text. The widget hears every edit the input
// method makes.
class UICCTextField : public TextFieldTTF {
public:
    enum class EditKind {
        Attach,
        Detach,
        Insert,
        DeleteBackward,
    };
    using EditListener = std::function<void(EditKind)>;

    static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return _passwordEnabled; }
    void setPasswordStyleText(const std::string& styleText);
    void setEditListener(const EditListener& listener) { _editListener = listener; }

    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

protected:
    UICCTextField() = default;
    std::string shownText() const override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;

private:
    bool _passwordEnabled = false;
    std::string _passwordStyleText = "*";
    EditListener _editListener;

    void tell(EditKind kind);
};

} // namespace ui
} // namespace cocos2d
