#pragma once

// The desktop editing keys of the engine's text fields: select all (Ctrl+A), copy (Ctrl+C,
// Ctrl+Insert), cut (Ctrl+X, Shift+Delete), paste (Ctrl+V, Ctrl+Shift+V, Shift+Insert), and
// typing, Backspace or Delete replacing a selected text. They act on the field attached to the
// input method when it is on screen. Keys use the window's numbering (see KeyboardInput).

namespace zant {

// Puts the two hooks in front of the engine window's key and character handling.
void installTextInputHooks();

// Answers whether the key is swallowed.
bool onTextInputKey(int key, int scancode, int action, int modifiers);
// Always false: the engine then inserts the character.
bool onTextInputChar(unsigned int codePoint);

} // namespace zant
