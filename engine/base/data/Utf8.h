#pragma once

// One UTF-8 sequence read at a time, for the places that turn UTF-8 into code points. Readers
// differ in how far they skip past a malformed sequence, so the sequence says how long it ran.

#include <cstddef>
#include <string>

namespace cocos2d {

struct Utf8Sequence {
    // The code point, or U+FFFD when the sequence is malformed.
    char32_t codePoint = 0xFFFD;
    // Bytes from the lead byte up to the last continuation byte that fits (at least 1).
    std::size_t length = 1;
    // False for a bad lead byte, a sequence cut short, an overlong form, a surrogate or a value
    // past U+10FFFF.
    bool valid = false;
};

// Reads the sequence starting at `at` (which must be inside `text`).
Utf8Sequence readUtf8Sequence(const std::string& text, std::size_t at);

} // namespace cocos2d
