#pragma once

// Number conversions shared by the Lua value readers. Every double has a defined result, so a
// script cannot make a reader execute an out-of-range cast: NaN and the infinities give 0 (or
// saturate, where noted), and a finite number beyond an integer's range keeps the low bits of
// its exact truncated value, the way two's-complement integers wrap.

#include <cstdint>

namespace lua_conversion {

// The number truncated toward zero, as its low 64 bits (two's complement). NaN, +inf, -inf: 0.
std::uint64_t truncated_low_bits(double number);

// Truncated toward zero, then reduced to the width of the result (wrapping: 2147483648 gives
// -2147483648, -1 gives 4294967295 and 255).
inline std::int32_t truncate_to_int32(double number) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(truncated_low_bits(number)));
}
inline std::uint32_t truncate_to_uint32(double number) {
    return static_cast<std::uint32_t>(truncated_low_bits(number));
}
inline std::uint16_t truncate_to_uint16(double number) {
    return static_cast<std::uint16_t>(truncated_low_bits(number));
}
inline std::uint8_t truncate_to_uint8(double number) {
    return static_cast<std::uint8_t>(truncated_low_bits(number));
}

// Truncated toward zero; beyond the 64-bit range it saturates, NaN gives 0.
std::int64_t truncate_to_int64(double number);

// Rounded to float; beyond float's range it becomes an infinity of the same sign.
float round_to_float(double number);

} // namespace lua_conversion
