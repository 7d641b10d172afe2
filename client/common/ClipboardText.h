#pragma once

// The clipboard for scripts and text fields, over os::systemClipboard(): a busy clipboard is
// tried up to 5 times, 15 ms apart. Main thread only.

#include <string>

namespace zant {

// The clipboard text as UTF-16, cut at its first zero unit and at 65536 units; false when
// there is no text or the clipboard stayed busy.
bool readClipboardText(std::u16string& text);

// readClipboardText as UTF-8; "" when there is none.
std::string readClipboardUtf8();

// True when the clipboard took the text (an empty text included).
bool writeClipboardText(const std::string& utf8);

} // namespace zant
