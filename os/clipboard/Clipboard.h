#pragma once

// The system clipboard as plain UTF-8 text. One read or write is one attempt: a clipboard that
// another program holds open answers Busy and the caller decides whether to try again.
//
// systemClipboard() is GLFW's clipboard of the engine's window when there is one, and an
// in-memory clipboard of this process when the engine runs without a window. Main thread only.

#include <string>

namespace zant {
namespace os {

enum class ClipboardAttempt {
    Done,   // the text was read or written
    Busy,   // the clipboard could not be reached this time
    NoText, // (reading) the clipboard holds no text
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual ClipboardAttempt readText(std::string& utf8) = 0;
    virtual ClipboardAttempt writeText(const std::string& utf8) = 0;
};

Clipboard* systemClipboard();

// Makes systemClipboard() answer `clipboard` (tests); null goes back to the real choice.
void setClipboardOverride(Clipboard* clipboard);

} // namespace os
} // namespace zant
