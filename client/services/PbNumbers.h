#pragma once

// Number conversions of the "pb" module. Lua numbers are doubles; 64-bit wire values are
// converted to and from them. Conversions are defined for every double: NaN gives 0, values
// beyond the target range saturate (rather than being undefined, as a bare cast would be).

#include <cstdint>

namespace zant {
namespace pb {

// Signed conversion: truncation toward zero.
inline std::int64_t toInt64(double value) {
    if (!(value == value))
        return 0;
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    if (value < -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

// Unsigned conversion: values of 2^63 and more convert exactly (up to 2^64), negative values
// wrap as two's complement.
inline std::uint64_t toUint64(double value) {
    if (!(value == value))
        return 0;
    if (value >= 18446744073709551616.0)
        return UINT64_MAX;
    if (value >= 9223372036854775808.0)
        return static_cast<std::uint64_t>(value);
    return static_cast<std::uint64_t>(toInt64(value));
}

inline std::uint32_t zigZagEncode32(std::int32_t n) {
    return (static_cast<std::uint32_t>(n) << 1) ^ static_cast<std::uint32_t>(n >> 31);
}
inline std::int32_t zigZagDecode32(std::uint32_t u) {
    return static_cast<std::int32_t>((u >> 1) ^ (0u - (u & 1u)));
}
inline std::uint64_t zigZagEncode64(std::int64_t n) {
    return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}
inline std::int64_t zigZagDecode64(std::uint64_t u) {
    return static_cast<std::int64_t>((u >> 1) ^ (0ull - (u & 1ull)));
}

// Writes the varint of `value` (1 to 10 bytes) at `out`; answers the byte count.
inline int encodeVarint(std::uint64_t value, unsigned char* out) {
    int n = 0;
    while (value >= 0x80) {
        out[n++] = static_cast<unsigned char>(value | 0x80);
        value >>= 7;
    }
    out[n++] = static_cast<unsigned char>(value);
    return n;
}

} // namespace pb
} // namespace zant
