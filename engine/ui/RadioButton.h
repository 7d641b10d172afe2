#pragma once

#include "engine/ui/AbstractCheckButton.h"

#include <functional>
#include <vector>

namespace cocos2d {
namespace ui {

class RadioButtonGroup;

// A radio button: a click selects it (a selected one stays selected) and tells the listener; in
// a group, selecting one unselects the others. A group retains its buttons, so a button never
// goes while in one.
class RadioButton : public AbstractCheckButton {
public:
    enum class EventType {
        SELECTED,
        UNSELECTED,
    };
    using ccRadioButtonCallback = std::function<void(RadioButton*, EventType)>;

    static RadioButton* create();

    void addEventListener(const ccRadioButtonCallback& callback) { _radioButtonEventCallback = callback; }
    // Selects or unselects, telling the listener when the state changes.
    void changeSelected(bool selected);
    RadioButtonGroup* getGroup() const { return _group; }
    std::string getDescription() const override { return "RadioButton"; }

protected:
    RadioButton() = default;
    void releaseUpEvent() override;

private:
    friend class RadioButtonGroup;

    ccRadioButtonCallback _radioButtonEventCallback;
    RadioButtonGroup* _group = nullptr;
};

// Radio buttons of which at most one is selected; the listener hears the newly selected button
// with its index in the group.
class RadioButtonGroup : public Widget {
public:
    enum class EventType {
        SELECT_CHANGED,
    };
    using ccRadioButtonGroupCallback = std::function<void(RadioButton*, int, EventType)>;

    static RadioButtonGroup* create();
    ~RadioButtonGroup() override;

    void addEventListener(const ccRadioButtonGroupCallback& callback) { _radioButtonGroupEventCallback = callback; }
    // The group keeps the button (retained) until removed or the group goes.
    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    int getNumberOfRadioButtons() const { return static_cast<int>(_buttons.size()); }
    RadioButton* getRadioButtonByIndex(int index) const;
    int getSelectedButtonIndex() const;
    void setSelectedButton(int index);
    std::string getDescription() const override { return "RadioButtonGroup"; }

protected:
    RadioButtonGroup() = default;

private:
    friend class RadioButton;
    void onSelected(RadioButton* button);

    std::vector<RadioButton*> _buttons;
    ccRadioButtonGroupCallback _radioButtonGroupEventCallback;
};

} // namespace ui
} // namespace cocos2d
