#pragma once

#include "engine/base/events/Event.h"

namespace cocos2d {

// A key went down or up. Key codes are the engine's own numbering, the one scripts use (back 7,
// menu 18); a desktop's Escape key is back.
class EventKeyboard : public Event {
public:
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_BACK = 7,
        KEY_MENU = 18,
        KEY_SPACE = 59,
        KEY_ENTER = 35,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

} // namespace cocos2d
