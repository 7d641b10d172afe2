#pragma once

// The clipboard of a process without a window: text kept in memory, never busy, empty (no
// text) until the first write.

#include "os/clipboard/Clipboard.h"

namespace zant {
namespace os {

class MemoryClipboard : public Clipboard {
public:
    ClipboardAttempt readText(std::string& utf8) override;
    ClipboardAttempt writeText(const std::string& utf8) override;

private:
    bool _hasText = false;
    std::string _text;
};

} // namespace os
} // namespace zant
