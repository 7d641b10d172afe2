/*
 * Turns the window's key and character callbacks into engine input: a character is encoded as
 * UTF-8 and inserted through the input-method dispatcher, Backspace press or repeat deletes
 * backward through it, and keys in the mapping table also go to the keyboard listeners. A hook for
 * keys and one for characters, kept on a single instance made on first use, run first, and a hook
 * answering true stops all further handling of that input.
 */
#include "engine/platform/KeyboardInput.h"

#include "engine/base/Director.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/events/IMEDispatcher.h"

#include <string>

namespace cocos2d {

namespace {

const int kKeyBackspace = 259;
const int kActionRelease = 0;

// The window's keys that have an engine key code (GLFW numbering on the left).
struct KeyMapping {
    int windowKey;
    EventKeyboard::KeyCode keyCode;
};
const KeyMapping kKeyMappings[] = {
    {256, EventKeyboard::KeyCode::KEY_BACK}, // Escape
    {348, EventKeyboard::KeyCode::KEY_MENU}, // Menu
    {32, EventKeyboard::KeyCode::KEY_SPACE},
    {257, EventKeyboard::KeyCode::KEY_ENTER},
};

// Hands a mapped key to the keyboard listeners (a repeat counts as another press).
void dispatchKeyEvent(int key, int action) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Linear search of the table; a key not in it, or a missing dispatcher, sends nothing.
    for (const KeyMapping& mapping : kKeyMappings) {
        if (mapping.windowKey == key && dispatcher) {
            // Release gives a key-up event; press and repeat both give key-down.
            EventKeyboard event(mapping.keyCode, action != kActionRelease);
            dispatcher->dispatchEvent(&event);
            return;
        }
    }
}

// Code points outside Unicode and surrogates are not text.
std::string encodeUtf8(unsigned int codePoint) {
    std::string bytes;
    // One to four bytes chosen by range; e.g. U+00E9 gives 0xC3 0xA9, since 0xE9 >> 6 is 3 and
    // 0xE9 & 0x3F is 0x29.
    if (codePoint < 0x80) {
        bytes += char(codePoint);
    } else if (codePoint < 0x800) {
        bytes += char(0xC0 | (codePoint >> 6));
        bytes += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            return bytes;
        bytes += char(0xE0 | (codePoint >> 12));
        bytes += char(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint <= 0x10FFFF) {
        // U+1F600 gives F0 9F 98 80: the shifted groups are 0, 0x1F, 0x18 and 0x00, each placed
        // under its lead or continuation marker.
        bytes += char(0xF0 | (codePoint >> 18));
        bytes += char(0x80 | ((codePoint >> 12) & 0x3F));
        bytes += char(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += char(0x80 | (codePoint & 0x3F));
    }
    return bytes;
}

} // namespace

KeyboardInput* KeyboardInput::getInstance() {
    static KeyboardInput instance;
    return &instance;
}

bool KeyboardInput::handleKey(int key, int scancode, int action, int modifiers) {
    // An empty std::function tests false, so with no hook every key goes on to the deletion and
    // listener steps.
    if (_keyHook && _keyHook(key, scancode, action, modifiers))
        return true;
    // Deletion and listener dispatch are independent steps; Backspace has no table entry, so it
    // only deletes.
    if (key == kKeyBackspace && action != kActionRelease)
        IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    dispatchKeyEvent(key, action);
    return false;
}

bool KeyboardInput::handleChar(unsigned int codePoint) {
    if (_charHook && _charHook(codePoint))
        return true;
    const std::string text = encodeUtf8(codePoint);
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    return false;
}

void KeyboardInput::setHooks(KeyHook keyHook, CharHook charHook) {
    _keyHook = std::move(keyHook);
    _charHook = std::move(charHook);
}

void zantSetTextInputHooks(KeyboardInput::KeyHook keyHook, KeyboardInput::CharHook charHook) {
    KeyboardInput::getInstance()->setHooks(std::move(keyHook), std::move(charHook));
}

} // namespace cocos2d
