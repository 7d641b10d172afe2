#pragma once

#include <functional>

namespace cocos2d {

class GLView;

// The window's keyboard as text input: typed characters go to the delegate attached to the
// input method, Backspace (press and repeat) deletes backward. Keys with an engine key code
// (Escape as back, Menu, Space, Enter) also reach the keyboard listeners. Keys and modifiers use GLFW's
// numbering (printable keys by their upper-case ASCII code, Backspace 259, ...; action 0
// release, 1 press, 2 repeat; modifier bits Shift 1, Control 2, Alt 4, Super 8). A program may
// put hooks in front: a hook answering true swallows the key or character. Main thread only.
class KeyboardInput {
public:
    using KeyHook = std::function<bool(int key, int scancode, int action, int modifiers)>;
    using CharHook = std::function<bool(unsigned int codePoint)>;

    static KeyboardInput* getInstance();

    // The window's path (the view's GLFW callbacks call these; tests inject through them too).
    // Each answers whether a hook swallowed the input.
    bool handleKey(int key, int scancode, int action, int modifiers);
    bool handleChar(unsigned int codePoint);

    void setHooks(KeyHook keyHook, CharHook charHook);

private:
    KeyboardInput() = default;

    KeyHook _keyHook;
    CharHook _charHook;
};

// Installs the hooks in front of the window's key and character handling (empty ones remove
// them). Part of the engine's exported interface for the client's editing keys.
void zantSetTextInputHooks(KeyboardInput::KeyHook keyHook, KeyboardInput::CharHook charHook);

} // namespace cocos2d
