#pragma once

#include "engine/ui/AbstractCheckButton.h"

#include <functional>

namespace cocos2d {
namespace ui {

// A check box: every click toggles it and tells the listener which way it went.
class CheckBox : public AbstractCheckButton {
public:
    enum class EventType {
        SELECTED,
        UNSELECTED,
    };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();

    void addEventListener(const ccCheckBoxCallback& callback) { _checkBoxEventCallback = callback; }
    std::string getDescription() const override { return "CheckBox"; }

protected:
    CheckBox() = default;
    void releaseUpEvent() override;

private:
    ccCheckBoxCallback _checkBoxEventCallback;
};

} // namespace ui
} // namespace cocos2d
