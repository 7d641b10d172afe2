#pragma once

// Standard base64 (alphabet A-Z a-z 0-9 + /, "=" padding) for protected strings, over libsodium.

#include <string>

namespace zant {

std::string base64Encode(const std::string& bytes);

// Lenient: tabs, line feeds, carriage returns and spaces are skipped; the first "=" ends the
// input with success; any other character outside the alphabet fails. Leftover bits are
// dropped; neither the padding nor the length is checked. `bytes` is replaced on success only.
bool base64Decode(const std::string& text, std::string& bytes);

} // namespace zant
