/*
 * Keeps the last written text in memory, with a flag that tells an empty written text apart from
 * no write yet, so a read before any write answers NoText.
 */
#include "os/clipboard/MemoryClipboard.h"

namespace zant {
namespace os {

ClipboardAttempt MemoryClipboard::readText(std::string& utf8) {
    if (!_hasText)
        return ClipboardAttempt::NoText;
    utf8 = _text;
    return ClipboardAttempt::Done;
}

ClipboardAttempt MemoryClipboard::writeText(const std::string& utf8) {
    _text = utf8;
    _hasText = true;
    return ClipboardAttempt::Done;
}

} // namespace os
} // namespace zant
