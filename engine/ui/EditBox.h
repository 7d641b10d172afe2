#pragma once

#include "engine/ui/UICCTextField.h"
#include "engine/ui/Widget.h"

#include <string>

namespace cocos2d {

class EventListenerKeyboard;

namespace ui {

// A box of the given size to type one line into. A click starts editing (its field attaches to
// the input method), typing and deleting change the text, and editing ends when the field
// detaches; Enter ends it as a return. Each of these reaches the script handler, when one is
// registered, as a common script event named "began", "changed", "ended" or "return" with
// the box as its source.
class EditBox : public Widget {
public:
    static EditBox* create(const Size& size);

    void setText(const std::string& text);
    const std::string& getText() const;
    void setPlaceHolder(const std::string& placeholder);
    void setPasswordEnabled(bool enabled);
    UICCTextField* getTextField() const { return _field; }

    // Keeps the handler (releasing one kept before) until unregistered or the box goes.
    void registerScriptEditBoxHandler(int handler);
    void unregisterScriptEditBoxHandler();
    int getScriptEditBoxHandler() const { return _scriptHandler; }
    std::string getDescription() const override { return "EditBox"; }

protected:
    EditBox() = default;
    ~EditBox() override;
    bool initWithSize(const Size& size);
    void releaseUpEvent() override;

private:
    void sendScriptEvent(const char* name);
    void onEdit(UICCTextField::EditKind kind);

    UICCTextField* _field = nullptr;
    int _scriptHandler = 0;
    bool _returning = false;
};

} // namespace ui
} // namespace cocos2d
