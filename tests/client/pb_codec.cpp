// The "pb" module's bytes and values against protobuf's own C++ coder for the same values.

#include "client/services/PbModule.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <string>

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;
using google::protobuf::io::StringOutputStream;

namespace {

// Defines a Lua global encode(name, ...) that calls pb[name] with a writer first and the other
// arguments after it, then returns the last bytes the writer was given, or nil if the writer was
// never called.
const char* const kHelpers = R"(
    function encode(name, ...)
        local out
        pb[name](function(bytes) out = bytes end, ...)
        return out
    end
)";

// Each test gets a new Lua state with the standard libraries and the pb module. The helpers below
// push arguments, call a pb function under lua_pcall, and turn its result into C++ values.
class PbCodec : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        zant::openPbModule(L);
        // openPbModule leaves the module on the stack (see the last test), so the stack is emptied
        // before the helpers run.
        lua_settop(L, 0);
        // A failing ASSERT here stops SetUp, so no test body runs without the encode helper.
        ASSERT_EQ(0, luaL_dostring(L, kHelpers));
    }
    void TearDown() override { lua_close(L); }

    // pb.<name>(writer, arguments...) -> the bytes given to the writer
    std::string encode(const char* name, double value, int format = -1) {
        // The stack becomes encode, name, an optional format, then the value. Struct_pack with 'd'
        // is called as pb.struct_pack(writer, 100, value), and the call then takes three arguments
        // instead of two.
        lua_getglobal(L, "encode");
        lua_pushstring(L, name);
        if (format >= 0)
            lua_pushinteger(L, format);
        lua_pushnumber(L, value);
        // On an error, the message sits where the result would be and is shown with the failure.
        // It is then popped like a result.
        EXPECT_EQ(0, lua_pcall(L, format >= 0 ? 3 : 2, 1, 0)) << lua_tostring(L, -1);
        size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        // A nil result gives an empty string; the length form keeps zero bytes inside the
        // encoding.
        std::string result(bytes ? bytes : "", length);
        lua_pop(L, 1);
        return result;
    }

    // pb.<name>(arguments...) -> its first result as a number
    double call(const char* name, std::initializer_list<double> arguments, const std::string* buffer = nullptr) {
        lua_getglobal(L, "pb");
        lua_getfield(L, -1, name);
        // Drops the pb table so only the function lies below the arguments.
        lua_remove(L, -2);
        int count = 0;
        for (double argument : arguments) {
            lua_pushnumber(L, argument);
            ++count;
            // The buffer goes right after the first argument, so {'d', 0} with a buffer becomes
            // pb.struct_unpack(100, bytes, 0).
            if (count == 1 && buffer) {
                lua_pushlstring(L, buffer->data(), buffer->size());
                ++count;
            }
        }
        EXPECT_EQ(0, lua_pcall(L, count, 1, 0)) << lua_tostring(L, -1);
        // A result that is not a number reads as 0.
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    double decode(const char* name, const std::string& buffer) {
        lua_getglobal(L, "pb");
        lua_getfield(L, -1, name);
        lua_remove(L, -2);
        lua_pushlstring(L, buffer.data(), buffer.size());
        lua_pushinteger(L, 0);
        EXPECT_EQ(0, lua_pcall(L, 2, 2, 0)) << lua_tostring(L, -1);
        // The second result is the position after the value. It must equal the buffer's length, so
        // a decoder that stops short or reads past the end fails here.
        EXPECT_EQ(static_cast<lua_Integer>(buffer.size()), lua_tointeger(L, -1));
        const double value = lua_tonumber(L, -2);
        lua_pop(L, 2);
        return value;
    }

    lua_State* L = nullptr;
};

template <class Write>
std::string protobufBytes(Write write) {
    std::string bytes;
    {
        // The coded stream holds back and trims its buffer until it is destroyed, so this block
        // must close before bytes is read.
        StringOutputStream stream(&bytes);
        CodedOutputStream out(&stream);
        write(out);
    }
    return bytes;
}

// Values a Lua number holds exactly, across every varint length.
const std::uint64_t kUnsigned[] = {0,
                                   1,
                                   127,
                                   128,
                                   300,
                                   16383,
                                   16384,
                                   (1ull << 21) - 1,
                                   1ull << 28,
                                   (1ull << 35) + 7,
                                   1ull << 42,
                                   (1ull << 49) - 1,
                                   (1ull << 53) - 1,
                                   1ull << 56,
                                   1ull << 63,
                                   0xFFFFFFFFFFFFF800ull};
// These are signed values around the length steps of both encodings. 63 and -64 zig-zag to one
// byte, 64 and -65 to two, and every negative value takes ten bytes as a plain varint.
const std::int64_t kSigned[] = {0,
                                1,
                                -1,
                                63,
                                -64,
                                64,
                                -65,
                                2147483647,
                                -2147483648LL,
                                -(1LL << 40),
                                (1LL << 53) - 1,
                                -(1LL << 53),
                                -(1LL << 62),
                                INT64_MIN};
// Includes both int32 extremes, which zig-zag to 4294967294 and 4294967295.
const std::int32_t kSigned32[] = {0, 1, -1, 2, -2, 1000, -1000, 2147483647, -2147483647 - 1};

TEST_F(PbCodec, VarintsMatchProtobuf) {
    for (std::uint64_t value : kUnsigned) {
        const std::string expected = protobufBytes([&](CodedOutputStream& out) { out.WriteVarint64(value); });
        // The casts to double are exact: the largest entry is 2^64 - 2048, whose set bits fit in a
        // double's 53-bit mantissa.
        EXPECT_EQ(expected, encode("varint_encoder", static_cast<double>(value))) << value;
        EXPECT_EQ(static_cast<double>(value), decode("varint_decoder", expected)) << value;
    }
    for (std::int64_t value : kSigned) {
        const std::string expected =
            protobufBytes([&](CodedOutputStream& out) { out.WriteVarint64(static_cast<std::uint64_t>(value)); });
        const std::string ours = encode("signed_varint_encoder", static_cast<double>(value));
        EXPECT_EQ(expected, ours) << value;
        EXPECT_EQ(static_cast<double>(value), decode("signed_varint_decoder", expected)) << value;
        // Our bytes are also read back by protobuf's reader, which must accept them as one varint
        // of the same bits.
        CodedInputStream in(reinterpret_cast<const std::uint8_t*>(ours.data()), static_cast<int>(ours.size()));
        std::uint64_t read = 0;
        ASSERT_TRUE(in.ReadVarint64(&read));
        EXPECT_EQ(static_cast<std::uint64_t>(value), read);
    }
}

TEST_F(PbCodec, ZigZagMatchesProtobuf) {
    for (std::int32_t value : kSigned32) {
        const std::uint32_t encoded = WireFormatLite::ZigZagEncode32(value);
        // For example, -1 encodes to 1, 1 to 2 and -2 to 3.
        EXPECT_EQ(static_cast<double>(encoded), call("zig_zag_encode32", {static_cast<double>(value)})) << value;
        EXPECT_EQ(static_cast<double>(value), call("zig_zag_decode32", {static_cast<double>(encoded)})) << value;
    }
    for (std::int64_t value : kSigned) {
        const std::uint64_t encoded = WireFormatLite::ZigZagEncode64(value);
        EXPECT_EQ(static_cast<double>(encoded), call("zig_zag_encode64", {static_cast<double>(value)})) << value;
        // INT64_MIN zig-zags to 2^64 - 1, which a double rounds to 2^64, so its decode is not
        // compared.
        if (encoded <= (1ull << 53)) { // exact as a Lua number
            EXPECT_EQ(static_cast<double>(value), call("zig_zag_decode64", {static_cast<double>(encoded)})) << value;
        }
    }
}

TEST_F(PbCodec, FixedFormatsMatchProtobuf) {
    // -0.0 is told apart from 0.0 only by the byte comparison, since EXPECT_EQ on the decoded
    // doubles treats them as equal.
    const double doubles[] = {0.0, -0.0, 1.5, -3.25e-300, 1e308, INFINITY};
    for (double value : doubles) {
        const std::string expected = protobufBytes(
            [&](CodedOutputStream& out) { out.WriteLittleEndian64(WireFormatLite::EncodeDouble(value)); });
        const std::string ours = encode("struct_pack", value, 'd');
        EXPECT_EQ(expected, ours) << value;
        EXPECT_EQ(value, call("struct_unpack", {'d', 0}, &ours)) << value;
    }
    // Each float is exact, and widening it to double for the call loses nothing; only the encoding
    // is compared.
    const float floats[] = {0.0f, 1.5f, -2.75f, 3.4e38f};
    for (float value : floats) {
        const std::string expected =
            protobufBytes([&](CodedOutputStream& out) { out.WriteLittleEndian32(WireFormatLite::EncodeFloat(value)); });
        EXPECT_EQ(expected, encode("struct_pack", value, 'f')) << value;
    }
    for (std::int32_t value : kSigned32) {
        const std::string expected =
            protobufBytes([&](CodedOutputStream& out) { out.WriteLittleEndian32(static_cast<std::uint32_t>(value)); });
        EXPECT_EQ(expected, encode("struct_pack", value, 'i')) << value;
        EXPECT_EQ(value, call("struct_unpack", {'i', 0}, &expected)) << value;
        // These are the same bytes read as unsigned, so -1 comes back as 4294967295.
        EXPECT_EQ(static_cast<double>(static_cast<std::uint32_t>(value)), call("struct_unpack", {'I', 0}, &expected));
    }
    for (std::int64_t value : kSigned) {
        const std::string expected =
            protobufBytes([&](CodedOutputStream& out) { out.WriteLittleEndian64(static_cast<std::uint64_t>(value)); });
        EXPECT_EQ(expected, encode("struct_pack", static_cast<double>(value), 'q')) << value;
        EXPECT_EQ(static_cast<double>(value), call("struct_unpack", {'q', 0}, &expected)) << value;
    }
    for (std::uint64_t value : kUnsigned) {
        const std::string expected = protobufBytes([&](CodedOutputStream& out) { out.WriteLittleEndian64(value); });
        EXPECT_EQ(expected, encode("struct_pack", static_cast<double>(value), 'Q')) << value;
        EXPECT_EQ(static_cast<double>(value), call("struct_unpack", {'Q', 0}, &expected)) << value;
    }
}

// Ten 0xFF bytes carry 70 one bits, and keeping the low 64 gives 2^64 - 1. The literal compared is
// that value rounded to the nearest double, 2^64.
TEST_F(PbCodec, LongVarintKeepsTheLow64Bits) {
    // Eleven bytes: protobuf refuses it; the module keeps what fits in 64 bits.
    const std::string bytes = std::string(10, '\xFF') + '\x01';
    EXPECT_EQ(18446744073709551615.0, decode("varint_decoder", bytes));
}

TEST_F(PbCodec, OpenerLeavesTheModuleAndIsRepeatable) {
    const int top = lua_gettop(L);
    // The opener returns one result, pushed on top and identical to the global pb after the call.
    EXPECT_EQ(1, zant::openPbModule(L));
    EXPECT_EQ(top + 1, lua_gettop(L));
    lua_getglobal(L, "pb");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, top);
}

} // namespace
