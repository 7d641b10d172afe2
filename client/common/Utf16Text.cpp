/*
 * Converts between UTF-8 and UTF-16 by decoding each side into code points and re-encoding them:
 * surrogate pairs on the UTF-16 side, four bytes on the UTF-8 side.
 */
#include "client/common/Utf16Text.h"

#include "engine/base/data/Utf8.h"

namespace zant {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves past it; a malformed sequence yields U+FFFD and
// moves one byte on, so each bad byte stands for one replacement.
char32_t decodeUtf8(const std::string& text, std::size_t& i) {
    const cocos2d::Utf8Sequence seq = cocos2d::readUtf8Sequence(text, i);
    // Advancing at least one byte each time guarantees the caller's loop ends.
    i += seq.valid ? seq.length : 1;
    return seq.codePoint;
}

// Picks the shortest form for cp's range. U+00E9 takes the two-byte branch and gives 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    // Each UTF-16 unit consumes at least one input byte (four bytes give two units), so this size
    // is never exceeded.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 minus 0x10000 is 0xF600, giving 0xD83D from its top ten bits and 0xDE00 from
            // its bottom ten.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // Only a high surrogate directly followed by a low one is joined: 0xD83D 0xDE00 gives back
        // U+1F600.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace zant
