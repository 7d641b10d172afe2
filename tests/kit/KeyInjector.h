#pragma once

#include <string>

namespace testkit {

// Keys and typed text through the same input path the window's keyboard uses (GLFW numbering:
// modifier bits Shift 1, Control 2, Alt 4, Super 8). Works headless.
namespace keys {

const int SHIFT = 1;
const int CTRL = 2;
const int ALT = 4;

// Press then release; answers whether the press was swallowed by a hook.
bool tap(int key, int modifiers = 0);
// One event with an explicit action (0 release, 1 press, 2 repeat).
bool send(int key, int action, int modifiers = 0);
// Each code point of the UTF-8 text as a typed character.
void type(const std::string& utf8);

} // namespace keys
} // namespace testkit
