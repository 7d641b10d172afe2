#pragma once

// UTF-8 <-> UTF-16 for the places that speak UTF-16 (clipboard units, text fields). Malformed
// input is not refused: each bad byte or lone surrogate becomes U+FFFD.

#include <string>

namespace zant {

std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

} // namespace zant
