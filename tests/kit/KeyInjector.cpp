/*
 * Sends synthetic key presses, releases and typed characters to the engine's KeyboardInput
 * singleton.
 */
#include "tests/kit/KeyInjector.h"

#include "engine/base/data/Utf8.h"
#include "engine/platform/KeyboardInput.h"

namespace testkit {
namespace keys {

// The scancode is always 0; the result is whatever handleKey reports for this event.
bool send(int key, int action, int modifiers) {
    return cocos2d::KeyboardInput::getInstance()->handleKey(key, 0, action, modifiers);
}

// The release is always sent and its result ignored; the return value is that of the press.
bool tap(int key, int modifiers) {
    const bool swallowed = send(key, 1, modifiers);
    send(key, 0, modifiers);
    return swallowed;
}

// Each code point becomes one character event, with no key events. The index moves on by the
// decoded sequence length.
void type(const std::string& utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const cocos2d::Utf8Sequence sequence = cocos2d::readUtf8Sequence(utf8, at);
        cocos2d::KeyboardInput::getInstance()->handleChar(static_cast<unsigned int>(sequence.codePoint));
        at += sequence.length;
    }
}

} // namespace keys
} // namespace testkit
