#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace cocos2d {
namespace ui {

class UICCTextField;

// A one-line text input: a click attaches its field to the input method, and the listener
// hears the field attaching, detaching, and every insertion and deletion typed into it.
class TextField : public Widget {
public:
    enum class EventType {
        ATTACH_WITH_IME,
        DETACH_WITH_IME,
        INSERT_TEXT,
        DELETE_BACKWARD,
    };
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    void addEventListener(const ccTextFieldCallback& callback) { _textFieldEventCallback = callback; }
    void setString(const std::string& text);
    const std::string& getString() const;
    void setPlaceHolder(const std::string& placeholder);
    void setPasswordEnabled(bool enabled);
    void attachWithIME();
    void didNotSelectSelf();
    UICCTextField* getVirtualRenderer() const { return _field; }
    Size getVirtualRendererSize() const override;
    std::string getDescription() const override { return "TextField"; }

protected:
    TextField() = default;
    ~TextField() override;
    bool initWithField(const std::string& placeholder, const std::string& fontName, float fontSize);
    void releaseUpEvent() override;

private:
    UICCTextField* _field = nullptr;
    ccTextFieldCallback _textFieldEventCallback;
};

} // namespace ui
} // namespace cocos2d
