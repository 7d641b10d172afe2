/*
 * Narrows Lua numbers for the readers so that no cast is out of range: the wrapping helpers take
 * the low bits of the truncation, int64 saturates, and float rounding overflows to a signed
 * infinity.
 */
#include "lua-host/conversions/ConversionNumbers.h"

#include <cmath>
#include <limits>

namespace lua_conversion {

namespace {
constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr double kTwoTo63 = 9223372036854775808.0;
} // namespace

std::uint64_t truncated_low_bits(double number) {
    if (!std::isfinite(number))
        return 0;
    // fmod is exact, and its result lies in [0, 2^64), where the cast is defined.
    const double magnitude = std::fmod(std::trunc(std::fabs(number)), kTwoTo64);
    const auto bits = static_cast<std::uint64_t>(magnitude);
    // A negative number wraps as its two's-complement negation, so -1 gives magnitude 1 and then
    // 2^64 - 1.
    return number < 0 ? std::uint64_t{0} - bits : bits;
}

std::int64_t truncate_to_int64(double number) {
    if (std::isnan(number))
        return 0;
    // 2^63 is one past the int64 maximum, hence >=; -2^63 is representable, hence the strict <
    // below.
    if (number >= kTwoTo63)
        return std::numeric_limits<std::int64_t>::max();
    if (number < -kTwoTo63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
}

float round_to_float(double number) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (number > largest)
        return std::numeric_limits<float>::infinity();
    if (number < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(number);
}

} // namespace lua_conversion
