/*
 * Makes a check box that flips its selection on each completed click and reports the change.
 */
#include "engine/ui/CheckBox.h"

#include <new>

namespace cocos2d {
namespace ui {

CheckBox* CheckBox::create() {
    return autoreleasedIfInitialised(new (std::nothrow) CheckBox(), [](CheckBox* box) { return box->init(); });
}

void CheckBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    // Flips after the base release handling, then reports the new state.
    setSelected(!_isSelected);
    fireCallback(_checkBoxEventCallback, static_cast<Ref*>(this),
                 _isSelected ? EventType::SELECTED : EventType::UNSELECTED);
}

} // namespace ui
} // namespace cocos2d
