// Booleans, integers of given widths, numbers and strings read from Lua; standard vectors and
// string maps both ways.

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lua-host/conversions/ConversionNumbers.h"
#include "lua-host/conversions/ScalarConversions.h"
#include "lua-host/conversions/StdContainerConversions.h"
#include "tests/lua-host/ConversionTestKit.h"

namespace {

// Every reader here shares this signature, so one helper can run a table of cases against each.
template <class T>
using Reader = bool (*)(lua_State*, int, T*, const char*);

// A Lua literal (null: no value at the index) and what the reader makes of it.
template <class T>
struct ReadCase {
    const char* lua;
    bool answer;
    // Compared only when answer is true; a refused read is checked against the helper's untouched
    // value instead.
    T expected;
};

// Fixture whose helper runs a table of literals through one reader at a time.
class ScalarConversions : public ConversionTest {
protected:
    // Each case starts from `untouched`, which a false answer must leave as it is.
    template <class T>
    void expectReads(Reader<T> reader, const char* name, T untouched, std::initializer_list<ReadCase<T>> cases) {
        for (const ReadCase<T>& c : cases) {
            T out = untouched;
            const bool answer = readLua(c.lua, [&](int index) { return reader(L, index, &out, "test"); });
            const char* shown = c.lua ? c.lua : "(none)";
            EXPECT_EQ(c.answer, answer) << name << " on " << shown;
            EXPECT_EQ(c.answer ? c.expected : untouched, out) << name << " on " << shown;
        }
    }
};

TEST_F(ScalarConversions, Booleans) {
    // nil and the booleans are accepted, nil reading as false; 1, the string 'true' and tables are
    // refused.
    expectReads<bool>(read_bool, "read_bool", true,
                      {{"nil", true, false},
                       {"false", true, false},
                       {"true", true, true},
                       {"1", false, false},
                       {"'true'", false, false},
                       {"{}", false, false},
                       {nullptr, false, false}});
}

TEST_F(ScalarConversions, Int32TruncatesAndWraps) {
    // Values truncate toward zero and wrap modulo 2^32: 2147483648 becomes INT32_MIN and
    // 4294967295 becomes -1; NaN, the infinities and 1e300 become 0, and numeric strings, spaces
    // included, are accepted.
    expectReads<int>(read_int32, "read_int32", 77,
                     {{"2.9", true, 2},
                      {"-2.9", true, -2},
                      {"'12'", true, 12},
                      {"' 7 '", true, 7},
                      {"2147483647", true, 2147483647},
                      {"2147483648", true, INT32_MIN},
                      {"-2147483648", true, INT32_MIN},
                      {"4294967295", true, -1},
                      {"0/0", true, 0},
                      {"1/0", true, 0},
                      {"1e300", true, 0},
                      {"'abc'", false, 0},
                      {"nil", false, 0},
                      {"true", false, 0},
                      {nullptr, false, 0}});
}

TEST_F(ScalarConversions, LongAndSsizeKeep32BitSemantics) {
    // Both readers keep the 32-bit wrap: 4294967296 is 2^32 and gives 0, and 8589934593 is 2 *
    // 2^32 + 1 and gives 1.
    for (Reader<long> reader : {read_long, static_cast<Reader<long>>(read_ssize)}) {
        expectReads<long>(reader, "read_long/read_ssize", 77,
                          {{"-3.5", true, -3},
                           {"2147483648", true, INT32_MIN},
                           {"4294967296", true, 0},
                           {"8589934593", true, 1},
                           {"'x'", false, 0},
                           {"nil", false, 0}});
    }
}

TEST_F(ScalarConversions, Int64TruncatesAndSaturates) {
    // Values within range truncate; 2^63 and above saturate to INT64_MAX, -2^64 and -infinity
    // saturate to INT64_MIN, and NaN gives 0.
    expectReads<std::int64_t>(read_int64, "read_int64", 77,
                              {{"-2.9", true, -2},
                               {"4294967296", true, 4294967296LL},
                               {"2^53", true, 1LL << 53},
                               {"2^63", true, INT64_MAX},
                               {"-2^63", true, INT64_MIN},
                               {"-2^64", true, INT64_MIN},
                               {"0/0", true, 0},
                               {"-1/0", true, INT64_MIN},
                               {"{}", false, 0}});
}

TEST_F(ScalarConversions, UnsignedWidthsKeepTheirLowBits) {
    // Each width keeps only its low bits: for 8 bits, 257 gives 1, -1 gives all ones, and the
    // string '256' gives 0.
    expectReads<std::uint16_t>(
        read_uint8, "read_uint8", 7,
        {{"257", true, 1}, {"-1", true, 255}, {"255.9", true, 255}, {"'256'", true, 0}, {"nil", false, 0}});
    expectReads<std::uint16_t>(read_uint16, "read_uint16", 7,
                               {{"65537", true, 1}, {"-1", true, 65535}, {"65535", true, 65535}, {"'a'", false, 0}});
    // 2^64 + 2^33 has no bits below 2^33, so 32 bits give 0; read_ulong keeps 32 bits too, so
    // 4294967297 gives 1.
    expectReads<std::uint32_t>(read_uint32, "read_uint32", 7,
                               {{"-1", true, 4294967295u},
                                {"4294967296", true, 0},
                                {"3.99", true, 3},
                                {"2^64 + 2^33", true, 0},
                                {"false", false, 0}});
    expectReads<unsigned long>(read_ulong, "read_ulong", 7,
                               {{"-1", true, 4294967295ul}, {"4294967297", true, 1}, {"'x'", false, 0}});
}

TEST_F(ScalarConversions, NumbersAndStrings) {
    // Numeric strings in hex and exponent form are accepted; nil and words are refused.
    expectReads<double>(
        read_number, "read_number", 7,
        {{"2.5", true, 2.5}, {"'0x10'", true, 16}, {"'-1e3'", true, -1000}, {"nil", false, 0}, {"'one'", false, 0}});
    // nil reads as the empty string, numbers become their text, and an embedded zero byte is kept,
    // giving length 3; tables and booleans are refused.
    expectReads<std::string>(read_std_string, "read_std_string", "kept",
                             {{"nil", true, ""},
                              {"12", true, "12"},
                              {"0.1", true, "0.1"},
                              {"'a\\0b'", true, std::string("a\0b", 3)},
                              {"{}", false, ""},
                              {"true", false, ""},
                              {nullptr, false, ""}});
}

TEST_F(ScalarConversions, NullStateOrOutAnswersFalse) {
    // A null state or a null out is refused by scalar, string and vector readers alike, and out
    // keeps its 5.
    int out = 5;
    lua_pushnumber(L, 1);
    EXPECT_FALSE(read_int32(nullptr, 1, &out, "test"));
    EXPECT_FALSE(read_int32(L, lua_gettop(L), nullptr, "test"));
    EXPECT_FALSE(read_std_string(L, lua_gettop(L), nullptr, "test"));
    EXPECT_FALSE(read_int_vector(L, lua_gettop(L), nullptr, "test"));
    EXPECT_EQ(5, out);
    lua_pop(L, 1);
}

TEST_F(ScalarConversions, NegativeIndexesCountFromTheTop) {
    lua_pushnumber(L, 41.7);
    lua_pushstring(L, "above");
    int out = 0;
    EXPECT_TRUE(read_int32(L, -2, &out, "test"));
    EXPECT_EQ(41, out);
    // With gettop values on the stack, -3 - gettop points three below the bottom.
    EXPECT_FALSE(read_int32(L, -3 - lua_gettop(L), &out, "test")) << "an index below the bottom names no value";
    lua_pop(L, 2);
}

TEST_F(ScalarConversions, NumberVectorsSkipWhatIsNotNumeric) {
    struct Case {
        const char* lua;
        bool answer;
        std::vector<int> ints;
        std::vector<float> floats;
        std::vector<unsigned short> ushorts;
    } cases[] = {
        {"{1, '2', 'x', 3.7}", true, {1, 2, 3}, {1, 2, 3.7f}, {1, 2, 3}},
        {"{}", true, {}, {}, {}},
        {"{-1, 65536 + 5, nil, 4}", true, {-1, 65541, 4}, {-1, 65541, 4}, {65535, 5, 4}},
        {"{n = 3}", true, {}, {}, {}},
        {"'1,2'", false, {}, {}, {}},
        {"nil", false, {}, {}, {}},
        {nullptr, false, {}, {}, {}},
    };
    // Non-numeric entries such as 'x' are skipped and '2' is converted; 3.7 truncates for int and
    // unsigned short, unsigned short wraps 65541 to 5 and -1 to 65535, the hole in the third case
    // is skipped with 4 still read, and {n = 3} has no array entries.
    for (const Case& c : cases) {
        // Each output starts with 99, so the test can see that the readers append rather than
        // replace.
        std::vector<int> ints{99};
        std::vector<float> floats{99};
        std::vector<unsigned short> ushorts{99};
        EXPECT_EQ(c.answer, readLua(c.lua, [&](int i) { return read_int_vector(L, i, &ints, "t"); }));
        EXPECT_EQ(c.answer, readLua(c.lua, [&](int i) { return read_float_vector(L, i, &floats, "t"); }));
        EXPECT_EQ(c.answer, readLua(c.lua, [&](int i) { return read_ushort_vector(L, i, &ushorts, "t"); }));
        const char* shown = c.lua ? c.lua : "(none)";
        EXPECT_EQ(99, ints.front()) << "appended after what was there: " << shown;
        EXPECT_EQ(c.ints, std::vector<int>(ints.begin() + 1, ints.end())) << shown;
        EXPECT_EQ(c.floats, std::vector<float>(floats.begin() + 1, floats.end())) << shown;
        EXPECT_EQ(c.ushorts, std::vector<unsigned short>(ushorts.begin() + 1, ushorts.end())) << shown;
    }
}

TEST_F(ScalarConversions, StringVectorsAndMaps) {
    std::vector<std::string> strings;
    // Numbers become text while booleans and tables are skipped, so five entries give three
    // strings.
    EXPECT_TRUE(readLua("{'a', 2, true, {}, 'b'}", [&](int i) { return read_string_vector(L, i, &strings, "t"); }));
    EXPECT_EQ((std::vector<std::string>{"a", "2", "b"}), strings);

    std::map<std::string, std::string> map{{"a", "old"}, {"z", "kept"}};
    // Numeric keys become text, entries with a table value or a boolean key are skipped, and 4.5
    // becomes '4.5'; 'a' is overwritten and 'z' kept since the map is not cleared, and the refused
    // string leaves all four entries.
    EXPECT_TRUE(readLua("{a = '1', [2] = 'b', c = {}, [true] = 'x', d = 4.5}",
                        [&](int i) { return read_string_map(L, i, &map, "t"); }));
    EXPECT_EQ((std::map<std::string, std::string>{{"a", "1"}, {"2", "b"}, {"d", "4.5"}, {"z", "kept"}}), map);
    EXPECT_FALSE(readLua("'a=1'", [&](int i) { return read_string_map(L, i, &map, "t"); }));
    EXPECT_EQ(4u, map.size());
}

TEST_F(ScalarConversions, ContainerPushers) {
    EXPECT_EQ("{}", pushed([&] { push_string_vector(L, {}); }));
    EXPECT_EQ("{[1]=\"a\",[2]=\"b\"}", pushed([&] { push_string_vector(L, {"a", "b"}); }));
    EXPECT_EQ("{[1]=1.5,[2]=-2}", pushed([&] { push_float_vector(L, {1.5f, -2}); }));
    EXPECT_EQ("{[1]=-7,[2]=0}", pushed([&] { push_int_vector(L, {-7, 0}); }));
    EXPECT_EQ("{[1]=65535}", pushed([&] { push_ushort_vector(L, {65535}); }));
    // Map keys are pushed as strings, so '2' shows as 2= rather than the [2]= of an array index.
    EXPECT_EQ("{2=\"b\",a=\"1\"}", pushed([&] { push_string_map(L, {{"a", "1"}, {"2", "b"}}); }));

    const int before = lua_gettop(L);
    // A null state pushes nothing.
    push_int_vector(nullptr, {1});
    push_string_map(nullptr, {});
    EXPECT_EQ(before, lua_gettop(L));
}

TEST_F(ScalarConversions, ContainerRoundTrips) {
    // INT32_MAX must survive the push and the read back, and a numeric string key such as '10'
    // must come back as a string.
    const std::vector<int> ints{3, -4, 2147483647};
    std::vector<int> intsBack;
    push_int_vector(L, ints);
    EXPECT_TRUE(read_int_vector(L, -1, &intsBack, "t"));
    EXPECT_EQ(ints, intsBack);
    const std::map<std::string, std::string> map{{"k", "v"}, {"10", "ten"}};
    std::map<std::string, std::string> mapBack;
    push_string_map(L, map);
    EXPECT_TRUE(read_string_map(L, -1, &mapBack, "t"));
    EXPECT_EQ(map, mapBack);
    lua_pop(L, 2);
}

// The number conversions for every double, with no undefined cast (run under UBSan).
TEST(ConversionNumbers, EveryDoubleHasADefinedResult) {
    using namespace lua_conversion;
    // Inputs at or past the edges of each target range: NaN, the infinities, 2^63, -2^63, 2^64 and
    // a fraction above 2^32.
    const double specials[] = {NAN,
                               INFINITY,
                               -INFINITY,
                               1e300,
                               -1e300,
                               9223372036854775808.0,
                               -9223372036854775808.0,
                               18446744073709551616.0,
                               4294967296.5,
                               -0.9,
                               0.0};
    // The results are discarded; each call only has to run without undefined behaviour.
    for (double number : specials) {
        (void)truncate_to_int32(number);
        (void)truncate_to_uint8(number);
        (void)truncate_to_int64(number);
        (void)round_to_float(number);
    }
    // truncated_low_bits gives 0 for NaN, -infinity and 3 * 2^64, while -1.5 truncates to -1,
    // whose 64-bit pattern is all ones.
    EXPECT_EQ(0u, truncated_low_bits(NAN));
    EXPECT_EQ(0u, truncated_low_bits(-INFINITY));
    EXPECT_EQ(0u, truncated_low_bits(18446744073709551616.0 * 3));
    EXPECT_EQ(UINT64_MAX, truncated_low_bits(-1.5));
    // -2^31 converts to the unsigned 32-bit value 2^31.
    EXPECT_EQ(1u << 31, truncate_to_uint32(-2147483648.0));
    EXPECT_EQ(0, truncate_to_int64(NAN));
    EXPECT_EQ(INT64_MAX, truncate_to_int64(INFINITY));
    // round_to_float overflows to the infinity of matching sign and keeps NaN.
    EXPECT_EQ(INFINITY, round_to_float(1e300));
    EXPECT_EQ(-INFINITY, round_to_float(-1e300));
    EXPECT_TRUE(std::isnan(round_to_float(NAN)));
}

} // namespace
