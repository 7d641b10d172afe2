/*
 * Implements the Lua functions of the "pb" module on top of the helpers in PbNumbers.h. Each
 * encoder takes a writer function at argument 1 and a value after it. It builds the bytes in a
 * local buffer and hands them to the writer as one string. Each decoder takes a buffer string and
 * a 0-based position, checks the range through checkedAt, and returns the value followed by the
 * position just past it. Fixed-width values go through a format code: fixedWidth validates the
 * code and gives the width, then fixedImage or pushFixed convert between the Lua number and its
 * little-endian image.
 */
#include "client/services/PbModule.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <cstring>

#include "client/services/PbNumbers.h"

namespace zant {

namespace {

// Hands `bytes` to the writer function at argument 1 (its errors propagate).
int callWriter(lua_State* L, const unsigned char* bytes, std::size_t size) {
    // Drops every argument above the writer, so after the push the writer sits at index 1 with the
    // bytes as its only argument. Callers must therefore read their own arguments before calling
    // this.
    lua_settop(L, 1);
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes), size);
    lua_call(L, 1, 0);
    return 0;
}

int pb_varint_encoder(lua_State* L) {
    unsigned char bytes[10];
    // Ten bytes cover any 64-bit value at seven bits per byte. Example: 300 gives 0xAC 0x02 and a
    // size of 2.
    const int size = pb::encodeVarint(pb::toUint64(luaL_checknumber(L, 2)), bytes);
    return callWriter(L, bytes, size);
}

int pb_signed_varint_encoder(lua_State* L) {
    unsigned char bytes[10];
    // A negative value goes out as its 64-bit two's complement, so -1 takes all ten bytes: nine
    // bytes of 0xFF, then 0x01.
    const auto value = static_cast<std::uint64_t>(pb::toInt64(luaL_checknumber(L, 2)));
    return callWriter(L, bytes, pb::encodeVarint(value, bytes));
}

void storeLittleEndian(std::uint64_t value, int size, unsigned char* out) {
    // The lowest byte comes first: 0x01020304 at size 4 gives 04 03 02 01.
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t loadLittleEndian(const unsigned char* in, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}

// Byte width of a fixed format code ("I", "i", "f": 4; "Q", "q", "d": 8); raises on others.
int fixedWidth(lua_State* L, int format) {
    switch (format) {
    case 'I':
    case 'i':
    case 'f':
        return 4;
    case 'Q':
    case 'q':
    case 'd':
        return 8;
    default:
        // luaL_error does not return; the return statement only satisfies the signature.
        return luaL_error(L, "Unknown, format");
    }
}

// The wire image of `value` in `format`, as an unsigned integer of the format's width.
std::uint64_t fixedImage(int format, double value) {
    // Only called after fixedWidth has accepted the format, so the default case stands for 'd'
    // alone.
    switch (format) {
    case 'I':
        // 'I' and 'i' keep only the low 32 bits of the converted value. For example, -1 under 'I'
        // wraps through toUint64 to 0xFFFFFFFF.
        return static_cast<std::uint32_t>(pb::toUint64(value));
    case 'i':
        return static_cast<std::uint32_t>(pb::toInt64(value));
    case 'f': {
        // The double is narrowed to float first, so 'f' carries only float precision.
        const float single = static_cast<float>(value);
        std::uint32_t bits;
        std::memcpy(&bits, &single, sizeof bits);
        return bits;
    }
    case 'Q':
        return pb::toUint64(value);
    case 'q':
        return static_cast<std::uint64_t>(pb::toInt64(value));
    default: { // 'd'
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    }
}

int pb_struct_pack(lua_State* L) {
    // The format arrives as a character code, such as the byte of "I"; only its low byte is used.
    const int format = static_cast<int>(luaL_checkinteger(L, 2) & 0xff);
    const double value = luaL_checknumber(L, 3);
    // Validated before fixedImage runs, because fixedImage would read any unknown code as 'd'.
    const int width = fixedWidth(L, format);
    unsigned char bytes[8];
    storeLittleEndian(fixedImage(format, value), width, bytes);
    return callWriter(L, bytes, width);
}

// The buffer at argument `bufferIndex` and a 0-based position at the next argument that
// leaves at least `needed` bytes; raises "Out of range" otherwise.
const unsigned char* checkedAt(lua_State* L, int bufferIndex, std::size_t needed, std::size_t& length,
                               lua_Integer& position) {
    const char* buffer = luaL_checklstring(L, bufferIndex, &length);
    position = luaL_checkinteger(L, bufferIndex + 1);
    // position > length is tested before the subtraction, so length - position cannot wrap. A
    // position equal to the length passes only when needed is 0.
    if (position < 0 || static_cast<std::size_t>(position) > length || length - position < needed)
        luaL_error(L, "Out of range");
    return reinterpret_cast<const unsigned char*>(buffer) + position;
}

void pushFixed(lua_State* L, int format, std::uint64_t image) {
    switch (format) {
    case 'I':
        lua_pushnumber(L, static_cast<std::uint32_t>(image));
        break;
    case 'i':
        // 'i' is read back signed: an image of 0xFFFFFFFF gives -1.
        lua_pushinteger(L, static_cast<std::int32_t>(static_cast<std::uint32_t>(image)));
        break;
    case 'f': {
        const auto bits = static_cast<std::uint32_t>(image);
        float single;
        std::memcpy(&single, &bits, sizeof single);
        lua_pushnumber(L, single);
        break;
    }
    case 'Q':
        // 64-bit images become doubles, so values beyond 2^53 come back rounded.
        lua_pushnumber(L, static_cast<lua_Number>(image));
        break;
    case 'q':
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::int64_t>(image)));
        break;
    default: { // 'd'
        double value;
        std::memcpy(&value, &image, sizeof value);
        lua_pushnumber(L, value);
        break;
    }
    }
}

int pb_struct_unpack(lua_State* L) {
    const int format = static_cast<int>(luaL_checkinteger(L, 1) & 0xff);
    const int width = fixedWidth(L, format);
    std::size_t length = 0;
    lua_Integer position = 0;
    // Argument 1 is the format; the buffer and the position follow at arguments 2 and 3.
    const unsigned char* at = checkedAt(L, 2, width, length, position);
    pushFixed(L, format, loadLittleEndian(at, width));
    return 1;
}

// The varint at (buffer, position): its byte count; raises when it runs past the end.
int varintLength(lua_State* L, const unsigned char*& at, lua_Integer& position) {
    std::size_t length = 0;
    at = checkedAt(L, 1, 1, length, position);
    const std::size_t available = length - position;
    std::size_t n = 1;
    // Counts bytes while the continuation bit is set. checkedAt guarantees the first byte is in
    // range, and reaching the last available byte with the bit still set raises an error.
    while (at[n - 1] & 0x80) {
        if (n == available)
            return luaL_error(L, "error data %s, len:%d", reinterpret_cast<const char*>(at), -1);
        ++n;
    }
    return static_cast<int>(n);
}

// Groups beyond bit 63 are dropped.
std::uint64_t varintValue(const unsigned char* at, int n) {
    std::uint64_t value = 0;
    // At most ten groups count: the tenth is shifted by 63, so only its lowest bit survives.
    for (int k = 0; k < n && 7 * k < 64; ++k)
        value |= static_cast<std::uint64_t>(at[k] & 0x7f) << (7 * k);
    return value;
}

// Reads the varint at the arguments' position; pushes what `push` makes of its bytes, then the
// position after it.
template <class Push>
int decodeVarint(lua_State* L, Push push) {
    const unsigned char* at = nullptr;
    lua_Integer position = 0;
    const int n = varintLength(L, at, position);
    push(at, n);
    // Example: buffer "\xAC\x02" at position 0 pushes 300 and then 2.
    lua_pushinteger(L, position + n);
    return 2;
}

int pb_varint_decoder(lua_State* L) {
    return decodeVarint(
        L, [L](const unsigned char* at, int n) { lua_pushnumber(L, static_cast<lua_Number>(varintValue(at, n))); });
}

int pb_signed_varint_decoder(lua_State* L) {
    return decodeVarint(L, [L](const unsigned char* at, int n) {
        // The 64 bits are read back as two's complement, which undoes signed_varint_encoder: the
        // ten bytes written for -1 give -1.
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::int64_t>(varintValue(at, n))));
    });
}

int pb_read_tag(lua_State* L) {
    // The tag is returned as its raw varint bytes, not as a number.
    return decodeVarint(
        L, [L](const unsigned char* at, int n) { lua_pushlstring(L, reinterpret_cast<const char*>(at), n); });
}

// 32-bit values are the low 32 bits of the argument; the encoded form is returned unsigned,
// the decoded form signed.
int pb_zig_zag_encode32(lua_State* L) {
    // Zig-zag maps -1 to 1, 1 to 2, and -2 to 3.
    const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(pb::toInt64(luaL_checknumber(L, 1))));
    lua_pushnumber(L, pb::zigZagEncode32(n));
    return 1;
}

int pb_zig_zag_decode32(lua_State* L) {
    const auto u = static_cast<std::uint32_t>(pb::toUint64(luaL_checknumber(L, 1)));
    lua_pushinteger(L, pb::zigZagDecode32(u));
    return 1;
}

int pb_zig_zag_encode64(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(pb::zigZagEncode64(pb::toInt64(luaL_checknumber(L, 1)))));
    return 1;
}

int pb_zig_zag_decode64(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(pb::zigZagDecode64(pb::toUint64(luaL_checknumber(L, 1)))));
    return 1;
}

// luaL_register relies on the trailing null pair to find the end of the table.
const luaL_Reg kFunctions[] = {
    {"varint_encoder", pb_varint_encoder},
    {"signed_varint_encoder", pb_signed_varint_encoder},
    {"struct_pack", pb_struct_pack},
    {"struct_unpack", pb_struct_unpack},
    {"varint_decoder", pb_varint_decoder},
    {"signed_varint_decoder", pb_signed_varint_decoder},
    {"read_tag", pb_read_tag},
    {"zig_zag_encode32", pb_zig_zag_encode32},
    {"zig_zag_decode32", pb_zig_zag_decode32},
    {"zig_zag_encode64", pb_zig_zag_encode64},
    {"zig_zag_decode64", pb_zig_zag_decode64},
    {"new_iostring", pb_new_iostring},
    {nullptr, nullptr},
};

} // namespace

int openPbModule(lua_State* L) {
    registerPbIOString(L);
    luaL_register(L, "pb", kFunctions);
    return 1;
}

} // namespace zant
