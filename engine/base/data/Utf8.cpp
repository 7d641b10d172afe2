/*
 * Decodes one UTF-8 sequence from its lead byte, collecting continuation bytes until the expected
 * count is reached or a byte that is not a continuation appears.
 */
#include "engine/base/data/Utf8.h"

namespace cocos2d {

Utf8Sequence readUtf8Sequence(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    Utf8Sequence seq;
    std::size_t extra;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
        seq.codePoint = lead;
        seq.valid = true;
        return seq;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return seq;
    }
    // k counts the bytes consumed and stops early at the end of text or at a non-continuation
    // byte, so length leaves that byte out. For example, E2 82 41 stops with k = 2, giving length
    // 2 and invalid.
    std::size_t k = 1;
    for (; k <= extra && at + k < text.size() && (byte(at + k) & 0xC0) == 0x80; ++k)
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    seq.length = k;
    if (k <= extra)
        return seq;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return seq;
    seq.codePoint = cp;
    seq.valid = true;
    return seq;
}

} // namespace cocos2d
