// cocos2d::Value, ValueVector, ValueMap and int-key maps between native code and Lua.

#include <climits>
#include <string>
#include <utility>

#include "engine/base/data/Value.h"
#include "lua-host/conversions/ConversionSupport.h"
#include "lua-host/conversions/ValueConversions.h"
#include "tests/lua-host/ConversionTestKit.h"

using namespace cocos2d;

namespace {

// Adds a helper that builds deeply nested tables for the depth-limit tests.
class ValueConversions : public ConversionTest {
protected:
    // A table nested `depth` levels deep under the key "next", as a global named `name`.
    void makeNested(const char* name, int depth) {
        // The outer table counts as the first level, and the loop adds one `next` table per level
        // from 2 up to `depth`. For example, depth 3 builds name.next.next. `run` answers the Lua
        // error text, which is empty on success.
        const std::string code = std::string(name) + " = {} local t = " + name + " for i = 2, " +
                                 std::to_string(depth) + " do t.next = {} t = t.next end";
        ASSERT_EQ("", run(code.c_str()));
    }
};

// A table with an element at index 1 reads as VECTOR. Any other table reads as MAP, including an
// empty one or one whose only key is 2. Numbers read as DOUBLE. Functions, nil and no value all
// answer true but leave the integer 7 in place.
TEST_F(ValueConversions, ReadValueByLuaType) {
    struct Case {
        const char* lua;
        bool answer;
        Value::Type type;
        const char* description;
    } cases[] = {
        {"{1, 2}", true, Value::Type::VECTOR, ""},
        {"{a = 1}", true, Value::Type::MAP, ""},
        {"{}", true, Value::Type::MAP, ""},
        {"{[2] = 'x'}", true, Value::Type::MAP, ""},
        {"'text'", true, Value::Type::STRING, ""},
        {"12", true, Value::Type::DOUBLE, ""},
        {"true", true, Value::Type::BOOLEAN, ""},
        {"print", true, Value::Type::INTEGER, "unchanged"},
        {"nil", true, Value::Type::INTEGER, "unchanged"},
        {nullptr, true, Value::Type::INTEGER, "unchanged"},
    };
    for (const Case& c : cases) {
        Value out(7);
        EXPECT_EQ(c.answer, readLua(c.lua, [&](int i) { return read_value(L, i, &out); }))
            << (c.lua ? c.lua : "(none)");
        EXPECT_EQ(c.type, out.getType()) << (c.lua ? c.lua : "(none)") << " " << c.description;
    }
    Value out;
    readLua("{1, 2}", [&](int i) { return read_value(L, i, &out); });
    // Array elements come back as doubles even when the Lua numbers are whole.
    EXPECT_EQ(Value(ValueVector{Value(1.0), Value(2.0)}), out);
    EXPECT_FALSE(read_value(nullptr, 1, &out));
    EXPECT_FALSE(read_value(L, 1, nullptr));
}

TEST_F(ValueConversions, MapsNestVectorsAndMaps) {
    ValueMap map{{"kept", Value("old")}, {"sub", Value("replaced")}};
    EXPECT_TRUE(readLua("{list = {1, 'a string'}, sub = {k = false}, [1.5] = 'n', [true] = 'skip', f = print}",
                        [&](int i) { return read_value_map(L, i, &map, "t"); }));
    EXPECT_EQ(4u, map.size());
    EXPECT_EQ(Value("old"), map["kept"]);
    EXPECT_EQ(Value(ValueVector{Value(1.0), Value("a string")}), map["list"]);
    EXPECT_EQ(Value(ValueMap{{"k", Value(false)}}), map["sub"]);
    EXPECT_EQ(Value("n"), map["1.5"]) << "number keys read as their text";
    for (const char* notATable : {"nil", "'a'", "1"})
        EXPECT_FALSE(readLua(notATable, [&](int i) { return read_value_map(L, i, &map, "t"); })) << notATable;
    EXPECT_FALSE(readLua(nullptr, [&](int i) { return read_value_map(L, i, &map, "t"); }));
}

// String keys read their leading digits, so "12abc" gives 12 and "x" gives 0. The key
// "99999999999" clamps to INT_MAX. Numeric values again read as doubles.
TEST_F(ValueConversions, IntKeyMapsReadLeadingDigits) {
    ValueMapIntKey map;
    EXPECT_TRUE(readLua("{['7'] = true, [8] = 1, ['x'] = 'zero', ['12abc'] = 'twelve', ['99999999999'] = 'big'}",
                        [&](int i) { return read_int_key_value_map(L, i, &map, "t"); }));
    EXPECT_EQ(Value(true), map[7]);
    EXPECT_EQ(Value(1.0), map[8]);
    EXPECT_EQ(Value("zero"), map[0]);
    EXPECT_EQ(Value("twelve"), map[12]);
    EXPECT_EQ(Value("big"), map[2147483647]) << "beyond the int range the key saturates";
    EXPECT_EQ(5u, map.size());
}

// New elements are appended after the existing "before". The nil hole and the function are
// skipped, {} becomes an empty map and {2} becomes a vector.
TEST_F(ValueConversions, VectorsSkipNilAndValuesWithoutAForm) {
    ValueVector vector{Value("before")};
    EXPECT_TRUE(readLua("{1, nil, print, 'x', {}, {2}}", [&](int i) { return read_value_vector(L, i, &vector); }));
    const ValueVector expected{Value("before"), Value(1.0), Value("x"), Value(ValueMap{}),
                               Value(ValueVector{Value(2.0)})};
    EXPECT_EQ(Value(expected), Value(vector));
    EXPECT_FALSE(readLua("'x'", [&](int i) { return read_value_vector(L, i, &vector); }));
}

// With a count of 4, the reader takes positions 2 through 5 after the receiver and skips the
// function, which yields 3 values. A count of 0 answers false. Counts past the top of the stack
// read only what is present, and INT_MAX does not overflow.
TEST_F(ValueConversions, VariadicArguments) {
    ASSERT_EQ(0, top) << "the arguments must sit at 1, 2, 3 ..";
    lua_pushnil(L); // the receiver's place
    lua_pushnumber(L, 3);
    lua_pushstring(L, "b");
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    lua_pushboolean(L, 1);
    ValueVector vector;
    EXPECT_FALSE(read_variadic_value_vector(L, 0, &vector));
    EXPECT_TRUE(read_variadic_value_vector(L, 4, &vector));
    EXPECT_EQ(Value(ValueVector{Value(3.0), Value("b"), Value(true)}), Value(vector));
    ValueVector beyond;
    EXPECT_TRUE(read_variadic_value_vector(L, 9, &beyond)) << "missing arguments are skipped";
    EXPECT_EQ(3u, beyond.size());
    ValueVector huge;
    EXPECT_TRUE(read_variadic_value_vector(L, INT_MAX, &huge));
    EXPECT_EQ(3u, huge.size());
    // The reader pops nothing, so the five pushed values stay until this line clears them.
    EXPECT_EQ(5, lua_gettop(L));
    lua_settop(L, 0);
}

// None and byte values are dropped inside containers. Vector indexes close up around them, giving
// 1, "b", true at 1, 2, 3, and the map entry "none" is left out. An empty int-key map nested in a
// map pushes as {}. Unsigned and float values push as plain numbers.
TEST_F(ValueConversions, PushersLeaveOutNoneAndByte) {
    const int before = lua_gettop(L);
    push_value(L, Value());
    push_value(L, Value(static_cast<unsigned char>(3)));
    EXPECT_EQ(before, lua_gettop(L)) << "none and byte push nothing";

    EXPECT_EQ(
        "{[1]=1,[2]=\"b\",[3]=true}", pushed([&] {
            push_value_vector(L, {Value(1), Value(), Value("b"), Value(static_cast<unsigned char>(1)), Value(true)});
        }));
    EXPECT_EQ("{a=2.5}", pushed([&] { push_value_map(L, {{"a", Value(2.5)}, {"none", Value()}}); }));
    EXPECT_EQ("{1=\"x\"}", pushed([&] {
                  push_int_key_value_map(L, {{1, Value("x")}});
              }))
        << "a string key, not a number";
    EXPECT_EQ("{-3={[1]=4}}", pushed([&] { push_int_key_value_map(L, {{-3, Value(ValueVector{Value(4)})}}); }));
    EXPECT_EQ("{k={}}", pushed([&] { push_value(L, Value(ValueMap{{"k", Value(ValueMapIntKey{})}})); }));
    EXPECT_EQ("7", pushed([&] { push_value(L, Value(7u)); }));
    EXPECT_EQ("0.25", pushed([&] { push_value(L, Value(0.25f)); }));

    // With a null state nothing is pushed, for maps as well as for single values.
    push_value(nullptr, Value(1));
    push_value_map(nullptr, {});
    EXPECT_EQ(before, lua_gettop(L));
}

// The original already stores hp as 10.0, because numbers read back as doubles. A whole-number
// integer would not compare equal after the round trip.
TEST_F(ValueConversions, RoundTrip) {
    const ValueMap original{{"name", Value("hero")},
                            {"stats", Value(ValueMap{{"hp", Value(10.0)}, {"alive", Value(true)}})},
                            {"path", Value(ValueVector{Value(1.0), Value(ValueVector{Value("inner")})})}};
    push_value_map(L, original);
    ValueMap back;
    EXPECT_TRUE(read_value_map(L, -1, &back, "t"));
    lua_pop(L, 1);
    EXPECT_EQ(Value(original), Value(back));
}

// Each refused table makes the reader answer false and leaves the map, the vector and the value
// untouched. read_value_vector walks only the array part. For that reason "cyclic" and "deep",
// whose links hang off hash keys, answer true there and add nothing, since neither has any array
// elements.
TEST_F(ValueConversions, CyclesAndDeepNestingAnswerFalseWithOutUntouched) {
    ASSERT_EQ("", run("cyclic = {a = 1} cyclic.self = cyclic "
                      "cyclicArray = {1} cyclicArray[2] = {cyclicArray} "
                      "shared = {} diamond = {a = shared, b = shared}"));
    // "deep" goes five levels past the limit. The 50-level "fine" table must still be accepted.
    makeNested("deep", static_cast<int>(lua_conversion::NestingPath::kMaxDepth) + 5);
    makeNested("fine", 50);
    // (table, whether its array part reaches the cycle or the depth)
    const std::pair<const char*, bool> refusedTables[] = {
        {"cyclic", false}, {"cyclicArray", true}, {"deep", false}, {"{deep}", true}};
    for (const auto& [refused, throughElements] : refusedTables) {
        ValueMap map{{"kept", Value(1)}};
        ValueVector vector{Value(1)};
        Value value(5);
        EXPECT_FALSE(readLua(refused, [&](int i) { return read_value_map(L, i, &map, "t"); })) << refused;
        EXPECT_EQ(!throughElements, readLua(refused, [&](int i) { return read_value_vector(L, i, &vector); }))
            << refused;
        EXPECT_FALSE(readLua(refused, [&](int i) { return read_value(L, i, &value); })) << refused;
        EXPECT_EQ(1u, map.size()) << refused;
        EXPECT_EQ(1u, vector.size()) << refused;
        EXPECT_EQ(Value(5), value) << refused;
    }
    Value diamond;
    // "diamond" reaches the same table through two keys, and that is not treated as a cycle, so
    // both entries are read.
    EXPECT_TRUE(readLua("diamond", [&](int i) { return read_value(L, i, &diamond); })) << "a shared table is no cycle";
    EXPECT_EQ(2u, diamond.asValueMap().size());
    Value fine;
    EXPECT_TRUE(readLua("fine", [&](int i) { return read_value(L, i, &fine); }));
}

// Each level names the next one twice: 2^30 paths through 31 tables.
TEST_F(ValueConversions, SharedTablesStopAtTheElementBudget) {
    // Each shared copy is expanded on its own, so these tables exceed the element budget and are
    // refused with the outputs left unchanged. The flat array of 100000 numbers stays within the
    // budget.
    ASSERT_EQ("", run("local t = {1} for i = 1, 30 do t = {t, t} end shared30 = t "
                      "local m = {x = 1} for i = 1, 30 do m = {a = m, b = m} end sharedMap30 = m "
                      "big = {} for i = 1, 100000 do big[i] = i end"));
    for (const char* refused : {"shared30", "sharedMap30", "{shared30}"}) {
        Value value(5);
        ValueMap map{{"kept", Value(1)}};
        EXPECT_FALSE(readLua(refused, [&](int i) { return read_value(L, i, &value); })) << refused;
        EXPECT_FALSE(readLua(refused, [&](int i) { return read_value_map(L, i, &map, "t"); })) << refused;
        EXPECT_EQ(Value(5), value) << refused;
        EXPECT_EQ(1u, map.size()) << refused;
    }
    ValueVector big;
    EXPECT_TRUE(readLua("big", [&](int i) { return read_value_vector(L, i, &big); }));
    EXPECT_EQ(100000u, big.size());
}

// Pushing 301 nested vectors stops at kMaxDepth tables, counted here as the number of '{' in the
// text. The text is identical whether the outer vector goes through push_value or through
// push_value_vector.
TEST_F(ValueConversions, DeepValuesPushOneValueCutAtTheLimit) {
    Value deep(ValueVector{Value(1)});
    for (int i = 0; i < 300; ++i)
        deep = Value(ValueVector{Value(1), deep});
    const std::string text = pushed([&] { push_value(L, deep); });
    size_t levels = 0;
    for (char c : text)
        levels += c == '{';
    EXPECT_EQ(lua_conversion::NestingPath::kMaxDepth, levels);
    const std::string asVector = pushed([&] { push_value_vector(L, deep.asValueVector()); });
    EXPECT_EQ(text, asVector) << "the outermost container counts as a level either way";
}

} // namespace
