#pragma once

#include <array>
#include <cstddef>

namespace cocos2d {

// Configuration texts (the script key and sign) are kept in the binary scrambled: each byte
// complemented and mixed with a five-byte mask. The masks' complements are all >= 0x80, so no
// ASCII byte scrambles to the zero that ends a text.
inline constexpr unsigned char kConfigTextMask[5] = {0x5a, 0x3c, 0x27, 0x19, 0x64};

// Undoes the scrambling in place, up to the text's first zero byte.
void descramble_config_text(char* text);

namespace config_text_detail {
constexpr unsigned char hexDigit(char c) {
    return static_cast<unsigned char>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
}
} // namespace config_text_detail

// Scrambles a text given as hex digits at compile time (scrambling is its own inverse).
template <size_t N>
constexpr std::array<char, (N - 1) / 2> scrambleHexConfigText(const char (&hex)[N]) {
    std::array<char, (N - 1) / 2> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char plain = static_cast<unsigned char>(config_text_detail::hexDigit(hex[2 * i]) << 4 |
                                                               config_text_detail::hexDigit(hex[2 * i + 1]));
        out[i] = static_cast<char>(static_cast<unsigned char>(~plain) ^ kConfigTextMask[i % 5]);
    }
    return out;
}

// True when every byte survives the trip: no zero before or after scrambling.
template <size_t N>
constexpr bool isScramblable(const std::array<char, N>& scrambled) {
    for (size_t i = 0; i < N; ++i) {
        const unsigned char s = static_cast<unsigned char>(scrambled[i]);
        if (s == 0 || static_cast<unsigned char>(~s ^ kConfigTextMask[i % 5]) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace cocos2d
