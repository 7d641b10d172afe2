/*
 * Implements radio buttons and the group that ties them together. A click on an unselected button
 * selects it, and if it is in a group, hands it to the group, which unselects every other member
 * and then tells its own listener the button and its index. setSelectedButton takes the same path
 * without a click. The group holds a retained pointer to each button and each button points back
 * to its group; adding, removing and destroying the group set or clear both sides together.
 */
#include "engine/ui/RadioButton.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace ui {

RadioButton* RadioButton::create() {
    return autoreleasedIfInitialised(new (std::nothrow) RadioButton(),
                                     [](RadioButton* button) { return button->init(); });
}

void RadioButton::releaseUpEvent() {
    Widget::releaseUpEvent();
    // An already selected button stays selected, so a second click tells no one anything.
    if (_isSelected)
        return;
    // Keeps this button alive while its own listener and then the group's listeners run, since
    // either may drop the other references to it.
    retain();
    changeSelected(true);
    if (_group)
        _group->onSelected(this);
    release();
}

void RadioButton::changeSelected(bool selected) {
    if (selected == _isSelected)
        return;
    setSelected(selected);
    fireCallback(_radioButtonEventCallback, this, selected ? EventType::SELECTED : EventType::UNSELECTED);
}

RadioButtonGroup* RadioButtonGroup::create() {
    return autoreleasedIfInitialised(new (std::nothrow) RadioButtonGroup(),
                                     [](RadioButtonGroup* group) { return group->init(); });
}

RadioButtonGroup::~RadioButtonGroup() {
    for (RadioButton* button : _buttons) {
        button->_group = nullptr;
        button->release();
    }
}

void RadioButtonGroup::addRadioButton(RadioButton* button) {
    // A button that already has a group, this one or another, is refused, so each button belongs
    // to at most one group.
    if (!button || button->_group)
        return;
    button->retain();
    button->_group = this;
    _buttons.push_back(button);
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
    auto found = std::find(_buttons.begin(), _buttons.end(), button);
    if (found == _buttons.end())
        return;
    _buttons.erase(found);
    button->_group = nullptr;
    button->release();
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    // Out-of-range indices, negative or too large, give null rather than touching the vector.
    return index >= 0 && index < getNumberOfRadioButtons() ? _buttons[static_cast<size_t>(index)] : nullptr;
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    for (size_t index = 0; index < _buttons.size(); ++index)
        if (_buttons[index]->isSelected())
            return static_cast<int>(index);
    return -1;
}

void RadioButtonGroup::setSelectedButton(int index) {
    RadioButton* button = getRadioButtonByIndex(index);
    // Selecting the button that is already selected does nothing; otherwise its own listener hears
    // SELECTED before the group unselects the rest.
    if (!button || button->isSelected())
        return;
    button->changeSelected(true);
    onSelected(button);
}

// The others are unselected first, so the listener sees the group in its new state.
void RadioButtonGroup::onSelected(RadioButton* button) {
    // Keeps the group alive while the buttons' and the group's listeners run.
    retain();
    for (size_t index = 0; index < _buttons.size(); ++index)
        if (_buttons[index] != button)
            _buttons[index]->changeSelected(false);
    const auto found = std::find(_buttons.begin(), _buttons.end(), button);
    // A button not found in this group fires no group event, though the others have already been
    // unselected.
    if (found != _buttons.end())
        fireCallback(_radioButtonGroupEventCallback, button, static_cast<int>(found - _buttons.begin()),
                     EventType::SELECT_CHANGED);
    release();
}

} // namespace ui
} // namespace cocos2d
