/*
 * Exercises Value, a variant over scalars, text and nested containers. The tests cover how each
 * accessor converts every stored type, how the type follows construction and assignment, deep
 * copies and moves, and assignment from one of its own children. They also cover equality, what
 * wrong-container access does, and the getDescription layout. AssertRecorder replaces the global
 * assert-failure handler with one that records messages, so a test can count asserts instead of
 * stopping. It restores the previous handler when it goes out of scope, so it must outlive every
 * access whose asserts are being counted.
 */
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/data/Value.h"

using namespace cocos2d;

namespace {

// Records failed assertions instead of aborting, for the duration of a test.
class AssertRecorder {
public:
    // messages is declared before _previous, so it is already constructed when the handler that
    // appends to it is installed; setAssertFailureHandler's return value is kept so it can be put
    // back.
    AssertRecorder()
        : _previous(setAssertFailureHandler([this](const AssertFailure& f) { messages.push_back(f.message); })) {}
    // Putting the old handler back keeps later tests from writing into a destroyed recorder.
    ~AssertRecorder() { setAssertFailureHandler(_previous); }

    std::vector<std::string> messages;

private:
    AssertFailureHandler _previous;
};

// The expected result of every accessor for one stored value.
struct Conversion {
    const char* name;
    Value value;
    int asInt;
    unsigned int asUnsigned;
    unsigned char asByte;
    double asDouble;
    bool asBool;
    std::string asString;
};

} // namespace

TEST(Value, ScalarConversions) {
    // Worked rows: -1 read as unsigned is 4294967295 and as a byte is 255. -2.75 gives -2, 0 and
    // 254. 1e10 saturates to INT_MAX, UINT_MAX and 255. The text 99999999999 gives INT_MAX as int
    // but wraps to 99999999999 - 23 * 2^32 = 1215752191 as unsigned. Floats print with 7 decimals
    // and doubles with 16. Only "0", "false" and non-empty... texts "0" and "false" read as false;
    // "true", "abc" and the empty text read as true.
    const Conversion cases[] = {
        {"none", Value(), 0, 0, 0, 0.0, false, ""},
        {"int", Value(42), 42, 42, 42, 42.0, true, "42"},
        {"negative int", Value(-1), -1, 4294967295u, 255, -1.0, true, "-1"},
        {"zero int", Value(0), 0, 0, 0, 0.0, false, "0"},
        {"unsigned", Value(7u), 7, 7, 7, 7.0, true, "7"},
        {"byte", Value(static_cast<unsigned char>(200)), 200, 200, 200, 200.0, true, "200"},
        {"float", Value(1.5f), 1, 1, 1, 1.5, true, "1.5000000"},
        {"small float", Value(0.1f), 0, 0, 0, static_cast<double>(0.1f), true, "0.1000000"},
        {"negative double", Value(-2.75), -2, 0, 254, -2.75, true, "-2.7500000000000000"},
        {"third", Value(1.0 / 3.0), 0, 0, 0, 1.0 / 3.0, true, "0.3333333333333333"},
        {"huge double", Value(1e10), INT_MAX, UINT_MAX, 255, 1e10, true, "10000000000.0000000000000000"},
        {"nan", Value(std::nan("")), 0, 0, 0, std::nan(""), true, "nan"},
        {"true", Value(true), 1, 1, 1, 1.0, true, "true"},
        {"false", Value(false), 0, 0, 0, 0.0, false, "false"},
        {"word", Value("abc"), 0, 0, 0, 0.0, true, "abc"},
        {"leading digits", Value("12abc"), 12, 12, 12, 12.0, true, "12abc"},
        {"padded decimal", Value("  3.9"), 3, 3, 3, 3.9, true, "  3.9"},
        {"text zero", Value("0"), 0, 0, 0, 0.0, false, "0"},
        {"text false", Value("false"), 0, 0, 0, 0.0, false, "false"},
        {"text true", Value("true"), 0, 0, 0, 0.0, true, "true"},
        {"empty text", Value(""), 0, 0, 0, 0.0, true, ""},
        {"text minus one", Value(std::string("-1")), -1, 4294967295u, 255, -1.0, true, "-1"},
        {"text beyond int", Value("99999999999"), INT_MAX, 1215752191u, 255, 99999999999.0, true, "99999999999"},
        {"null text pointer", Value(static_cast<const char*>(nullptr)), 0, 0, 0, 0.0, true, ""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
        EXPECT_EQ(c.value.asByte(), c.asByte);
        // NaN never compares equal to itself, so NaN rows are checked with isnan and skip the
        // float comparison.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
        } else {
            EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
            // The float accessor is compared with the expected double rounded to float, e.g. 0.1f
            // widened and narrowed back.
            EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        }
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, TypesFollowTheConstructorAndTheLastAssignment) {
    Value v;
    EXPECT_TRUE(v.isNull());
    // Value::Null is the shared null value that Value() must also compare equal to.
    EXPECT_TRUE(Value::Null.isNull());
    v = 3;
    EXPECT_EQ(v.getType(), Value::Type::INTEGER);
    v = "text";
    EXPECT_EQ(v.getType(), Value::Type::STRING);
    v = 2.0f;
    EXPECT_EQ(v.getType(), Value::Type::FLOAT);
    // Assigning a map replaces the FLOAT held just before, and the map's child keeps its own type.
    v = ValueMapIntKey{{1, Value(true)}};
    EXPECT_EQ(v.getType(), Value::Type::INT_KEY_MAP);
    EXPECT_TRUE(v.asIntKeyMap().at(1).asBool());
    EXPECT_EQ(Value(1u).getType(), Value::Type::UNSIGNED);
    EXPECT_EQ(Value(1.0).getType(), Value::Type::DOUBLE);
}

TEST(Value, ContainersCopyDeeplyAndMoveOut) {
    ValueMap inner{{"n", Value(1)}};
    Value original(ValueVector{Value(inner), Value("s")});
    Value copy = original;
    // The change goes through the copy's nested vector and map, so the next line proves both
    // levels were copied rather than shared.
    copy.asValueVector()[0].asValueMap()["n"] = 2;
    EXPECT_EQ(original.asValueVector()[0].asValueMap().at("n").asInt(), 1);
    EXPECT_NE(copy, original);

    Value moved = std::move(copy);
    // A moved-from Value is left null, not holding a half-moved container.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueVector().size(), 2u);
}

TEST(Value, ParentMayTakeOneOfItsOwnChildren) {
    Value parent(ValueMap{{"child", Value(ValueVector{Value(5), Value("x")})}});
    // The source lives inside the map this assignment replaces, so the child must be taken before
    // the old map is released.
    parent = parent.asValueMap().at("child");
    ASSERT_EQ(parent.getType(), Value::Type::VECTOR);
    EXPECT_EQ(parent.asValueVector()[1].asString(), "x");

    Value list(ValueVector{Value(ValueVector{Value(9)})});
    // Same as above, but moving out of an element of the vector being replaced.
    list = std::move(list.asValueVector()[0]);
    EXPECT_EQ(list.asValueVector().at(0).asInt(), 9);

    Value holder(ValueVector{Value(ValueVector{Value(8)})});
    // Here the source is a bare ValueVector reference inside the holder rather than a Value.
    holder = holder.asValueVector()[0].asValueVector();
    EXPECT_EQ(holder.asValueVector().at(0).asInt(), 8);
}

TEST(Value, EqualityComparesTypeAndContents) {
    EXPECT_EQ(Value(1), Value(1));
    // Same number with different types (INTEGER vs UNSIGNED) is unequal.
    EXPECT_NE(Value(1), Value(1u));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(0.1f + 0.2f), Value(0.3f));
    EXPECT_EQ(Value(ValueMap{{"a", Value(ValueVector{Value(true)})}}),
              Value(ValueMap{{"a", Value(ValueVector{Value(true)})}}));
    EXPECT_NE(Value(ValueVector{Value(1)}), Value(ValueVector{Value(2)}));
    EXPECT_EQ(Value(), Value::Null);
}

TEST(Value, WrongContainerAccess) {
    AssertRecorder asserts;
    const Value number(4);
    // Const access to the wrong container returns an empty one and records no assert.
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(asserts.messages.empty());

    Value mutableNumber(4);
    // Non-const access asserts once and then turns the number into a MAP, so the insert still
    // lands.
    mutableNumber.asValueMap()["k"] = Value(1);
    EXPECT_EQ(asserts.messages.size(), 1u);
    EXPECT_EQ(mutableNumber.getType(), Value::Type::MAP);

    // Scalar reads of containers also assert, one each, giving three in total, and return 0 and
    // "".
    EXPECT_EQ(Value(ValueVector{Value(1)}).asInt(), 0);
    EXPECT_EQ(Value(ValueMap{}).asString(), "");
    EXPECT_EQ(asserts.messages.size(), 3u);
}

TEST(Value, DescriptionIndentsNestedContainers) {
    const Value list(ValueVector{Value(1), Value(ValueVector{Value(true)})});
    // Every description starts and ends with a newline; each nesting level adds a tab, vector
    // entries are prefixed by index, and a nested container begins on its own line after "1: ".
    EXPECT_EQ(list.getDescription(), "\n[\n\t0: 1\n\t1: \n\t[\n\t\t0: true\n\t]\n]\n");
    const Value map(ValueMap{{"k", Value("v")}});
    EXPECT_EQ(map.getDescription(), "\n{\n\tk: v\n}\n");
    EXPECT_EQ(Value(ValueMapIntKey{{3, Value(2.5f)}}).getDescription(), "\n{\n\t3: 2.5000000\n}\n");
    EXPECT_EQ(Value(7).getDescription(), "\n7\n");
}
