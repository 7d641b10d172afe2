#pragma once

// Lua numbers to C++ integers without undefined behaviour: a number becomes an integer only
// when its truncation toward zero fits the integer type; NaN, the infinities and any number
// beyond the type's range are refused, never cast.

#include <cmath>
#include <limits>
#include <type_traits>

namespace cocos2d::binding {

// The truncation of `number` when it fits Int (fractions drop toward zero: -0.5 gives 0 even for
// an unsigned Int); false, with `out` untouched, otherwise.
template <class Int>
bool to_integer(double number, Int* out) {
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>, "an integer type");
    using Limits = std::numeric_limits<Int>;
    // Both bounds are powers of two, so each is exact as a double: the range is [-2^d, 2^d) for
    // a signed type and [0, 2^d) for an unsigned one. Comparisons with NaN are false.
    const double end = std::ldexp(1.0, Limits::digits);
    const double least = Limits::is_signed ? -end : 0.0;
    const double truncated = std::trunc(number);
    if (!(truncated >= least && truncated < end))
        return false;
    *out = static_cast<Int>(truncated);
    return true;
}

// As to_integer, for an enumeration: any value of its underlying type.
template <class Enum>
bool to_enum(double number, Enum* out) {
    std::underlying_type_t<Enum> value{};
    if (!to_integer(number, &value))
        return false;
    *out = static_cast<Enum>(value);
    return true;
}

} // namespace cocos2d::binding
