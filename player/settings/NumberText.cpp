/*
 * Converts between numbers and text with std::from_chars and std::to_chars, which ignore the
 * locale. Integer results are clamped to the int range, and unreadable input maps to zero.
 */
#include "player/settings/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace player {

namespace {

// Skips leading blanks and one '+' (which from_chars does not take); '-' stays for from_chars.
const char* skipBlanksAndPlus(const char* first, const char* last) {
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) {
        ++first;
    }
    if (first != last && *first == '+') {
        ++first;
    }
    return first;
}

} // namespace

int truncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // INT_MAX rounds up to 2147483648 as a float, so >= catches exactly the values that would not
    // fit; 3e9f gives INT_MAX.
    if (value >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int leadingInteger(const std::string& text) {
    const char* last = text.data() + text.size();
    const char* first = skipBlanksAndPlus(text.data(), last);
    long long value = 0;
    auto result = std::from_chars(first, last, value);
    // Only input with more digits than a long long holds lands here, and the sign picks the end:
    // "-99999999999999999999" gives INT_MIN.
    if (result.ec == std::errc::result_out_of_range) {
        return (first != last && *first == '-') ? INT_MIN : INT_MAX;
    }
    if (result.ec != std::errc()) {
        return 0;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float leadingDecimal(const std::string& text) {
    const char* last = text.data() + text.size();
    const char* first = skipBlanksAndPlus(text.data(), last);
    float value = 0.0f;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Out-of-range input such as "1e999", and the "inf" and "nan" spellings, give 0.
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

std::string formatScale(float value) {
    char buffer[32];
    // Precision 2 in general form: 0.333 gives "0.33" and 1 gives "1", while 150 switches to
    // "1.5e+02".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 2);
    return std::string(buffer, result.ptr);
}

} // namespace player
