// The binding kit as scripts meet it: a probe class registered from a table of rows, called from
// Lua through the host. Counts and their texts, the number range rule, the reading rule for the
// other values, the receiver check, overloads by count, method<> over several member shapes,
// and the exception guard.
#include "LuaStackTestKit.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/2d/Node.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-host/BindingKit.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using luastacktest::LuaHostTest;

namespace {

// The values -1 and 7 let the tests check that a negative value and a value that is neither zero
// nor one pass through setShade and getShade unchanged.
enum class Shade { Dark = -1, Light = 7 };

// Counts the live instances, so a test can see that an unwound binding destroyed its locals.
struct Tracked {
    // live is a single counter shared by every Tracked object and every test. Its return to zero
    // shows that each throwing function's local was destroyed while the stack unwound.
    static inline int live = 0;
    Tracked() { ++live; }
    ~Tracked() { --live; }
};

// Probe derives from Ref so that create can autorelease it; the fixture's TearDown clears the
// current pool. Each setter stores into a public field, which tests read directly through probe().
class Probe : public Ref {
public:
    static Probe* create() {
        auto* probe = new Probe();
        probe->autorelease();
        return probe;
    }
    static int twice(int value) { return value * 2; }

    void setInt(int value) { integer = value; }
    int getInt() const { return integer; }
    // The value is reduced modulo 1000 so that the int field can show it: 4294967295 is stored as
    // 295.
    void setUnsigned(unsigned int value) { integer = static_cast<int>(value % 1000); }
    void setByte(uint8_t value) { integer = value; }
    void setWide(long long value) { wide = value; }
    long long getWide() const { return wide; }
    void setShade(Shade value) { shade = value; }
    Shade getShade() const { return shade; }
    void setFlag(bool value) { flag = value; }
    bool getFlag() const { return flag; }
    void setRatio(float value) { ratio = value; }
    float getRatio() const { return ratio; }
    void setLabel(const char* value) { label = value; }
    const std::string& getLabel() const { return label; }
    // A times of zero or less gives an empty string. Zero bytes in text are copied along with
    // everything else.
    std::string join(const std::string& text, int times) const {
        std::string joined;
        for (int i = 0; i < times; ++i)
            joined += text;
        return joined;
    }
    void adopt(Node* node) { adopted = node; }
    Node* getAdopted() const { return adopted; }
    Probe* itself() { return this; }
    // The three pick overloads differ only in argument count and answer -1, a, and a + b, so each
    // result shows which overload ran.
    int pick() const { return -1; }
    int pick(int a) const { return a; }
    int pick(int a, int b) const { return a + b; }

    int integer = 0;
    long long wide = 0;
    Shade shade = Shade::Dark;
    bool flag = false;
    float ratio = 0;
    std::string label;
    Node* adopted = nullptr;
};

int throw_runtime_error(lua_State* L) {
    Tracked local;
    // Argument 2 is read because index 1 holds the receiver: probe:throwRuntimeError('noon')
    // throws "disk on fire at noon".
    throw std::runtime_error(std::string("disk on fire at ") + lua_tostring(L, 2));
}

int throw_bad_alloc(lua_State*) {
    Tracked local;
    throw std::bad_alloc();
}

int throw_non_standard(lua_State*) {
    Tracked local;
    // 42 is not a std::exception; the exception test expects this to become "unknown exception".
    throw 42;
}

// A Lua error raised inside the guard passes through it unchanged.
int raise_lua_error(lua_State* L) {
    Tracked local;
    // The exception test expects this text unchanged, without the method-name prefix that thrown
    // exceptions get.
    return luaL_error(L, "plain Lua error");
}

// The sum of the integer arguments, however many there are.
int sum_given(lua_State* L) {
    int sum = 0;
    // Index 1 is the receiver, so counting starts at 2: probe:between(4, 5) sums 4 and 5 to 9.
    for (int index = 2; index <= lua_gettop(L); ++index)
        sum += argument<int>(L, index);
    push_value(L, sum);
    return 1;
}

int pick_three(lua_State* L) {
    // The three arguments become hundreds, tens and units, so pick(1, 2, 3) gives 123 and also
    // shows the argument order.
    push_value(L, argument<int>(L, 2) * 100 + argument<int>(L, 3) * 10 + argument<int>(L, 4));
    return 1;
}

// The count test shows kOwnText's pattern taking the called name, as in "'countOwn' function of
// Probe wrong number of arguments: 1, was expecting 0" followed by a newline.
constexpr CountText kOwnText{"'%s' function of Probe", "\n", true};
// kDetailText puts its last text between "wrong number of arguments" and the counts:
// "'countDetail' has wrong number of arguments in tolua_Probe_pick: 0, was expecting 1".
constexpr CountText kDetailText{"'%s' has", "\n", true, " in tolua_Probe_pick"};

// Probe is registered as kit.Probe under cc.Ref, so errors name methods as "kit.Probe:name". For
// pick, a count that none of the alternatives take, such as 4, reports the count of the first
// alternative: "was expecting 1".
const GeneratedClass probeClasses[] = {
    {"Probe",
     "kit.Probe",
     "cc.Ref",
     typeid(Probe),
     {{"create", method<&Probe::create>},
      {"twice", method<&Probe::twice>},
      {"setInt", method<&Probe::setInt>},
      {"getInt", method<&Probe::getInt>},
      {"setUnsigned", method<&Probe::setUnsigned>},
      {"setByte", method<&Probe::setByte>},
      {"setWide", method<&Probe::setWide>},
      {"getWide", method<&Probe::getWide>},
      {"setShade", method<&Probe::setShade>},
      {"getShade", method<&Probe::getShade>},
      {"setFlag", method<&Probe::setFlag>},
      {"getFlag", method<&Probe::getFlag>},
      {"setRatio", method<&Probe::setRatio>},
      {"getRatio", method<&Probe::getRatio>},
      {"setLabel", method<&Probe::setLabel>},
      {"getLabel", method<&Probe::getLabel>},
      {"join", method<&Probe::join>},
      {"adopt", method<&Probe::adopt>},
      {"getAdopted", method<&Probe::getAdopted>},
      {"itself", method<&Probe::itself>},
      {"pick", by_count<Method<overload<int(int) const>(&Probe::pick)>, Method<overload<int() const>(&Probe::pick)>,
                        Method<overload<int(int, int) const>(&Probe::pick)>, Arity<3, pick_three>>},
      {"countA", method<&Probe::getInt, kCountA>},
      {"countB", method<&Probe::getInt, kCountB>},
      {"countC", method<&Probe::getInt, kCountC>},
      {"countD", method<&Probe::getInt, kCountD>},
      {"countOwn", method<&Probe::getInt, kOwnText>},
      {"countDetail", by_count_as<kDetailText, Method<overload<int(int) const>(&Probe::pick)>>},
      {"between", counted_between<1, 2, sum_given>},
      {"throwRuntimeError", guarded<throw_runtime_error>},
      {"throwBadAlloc", guarded<throw_bad_alloc>},
      {"throwNonStandard", guarded<throw_non_standard>},
      {"raiseLuaError", guarded<raise_lua_error>}}},
};

class BindingKit : public LuaHostTest {
public:
    void SetUp() override {
        LuaHostTest::SetUp();
        // The globals table is pushed as the target for registration and popped afterwards, which
        // returns the stack to the depth it had before.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        register_generated_classes(L, "kit", probeClasses);
        lua_pop(L, 1);
        lua("probe = kit.Probe:create(); node = cc.Node:create()");
        // live outlives each test, so it is set back to zero here. Only Tracked objects made
        // during the test then count.
        Tracked::live = 0;
    }

    // The error of a Lua statement ("(no error)" when it runs), without the script position in
    // front of it.
    std::string error(const std::string& code) {
        const std::string message = LuaHostTest::error(code);
        // luaL_dostring names a chunk after its own text. The position prefix is removed only when
        // the message begins with it, so messages that carry no position pass through unchanged.
        const std::string position = "[string \"" + code + "\"]:1: ";
        return message.rfind(position, 0) == 0 ? message.substr(position.size()) : message;
    }

    struct ErrorCase {
        const char* code;
        const char* message;
    };

    template <std::size_t N>
    void expectErrors(const ErrorCase (&cases)[N]) {
        for (const ErrorCase& c : cases)
            EXPECT_EQ(error(c.code), c.message) << c.code;
    }

    Probe* probe() {
        lua_getglobal(L, "probe");
        Probe* object = nullptr;
        // Fetches the native Probe behind the global, so tests can inspect its fields without
        // calling a getter.
        read_native_object(L, -1, "kit.Probe", &object, "test");
        lua_pop(L, 1);
        return object;
    }
};

TEST_F(BindingKit, WrongCountsRaiseEachTextVariant) {
    // countA to countD differ only in their trailing spacing, so each case is compared exactly.
    // The between and pick cases expect 1, the first count each one accepts.
    const ErrorCase cases[] = {
        {"probe:countA(1)", "kit.Probe:countA has wrong number of arguments: 1, was expecting 0\n"},
        {"probe:countB(1, 2)", "kit.Probe:countB has wrong number of arguments: 2, was expecting 0 \n"},
        {"probe:countC(1)", "kit.Probe:countC has wrong number of arguments: 1, was expecting 0\n "},
        {"probe:countD(1)", "kit.Probe:countD has wrong number of arguments: 1, was expecting 0"},
        {"probe:countOwn(1)", "'countOwn' function of Probe wrong number of arguments: 1, was expecting 0\n"},
        {"probe:countDetail()",
         "'countDetail' has wrong number of arguments in tolua_Probe_pick: 0, was expecting 1\n"},
        {"probe:setInt()", "kit.Probe:setInt has wrong number of arguments: 0, was expecting 1\n"},
        {"probe:join('a')", "kit.Probe:join has wrong number of arguments: 1, was expecting 2\n"},
        {"kit.Probe:create(1)", "kit.Probe:create has wrong number of arguments: 1, was expecting 0\n"},
        {"probe:between()", "kit.Probe:between has wrong number of arguments: 0, was expecting 1\n"},
        {"probe:between(1, 2, 3)", "kit.Probe:between has wrong number of arguments: 3, was expecting 1\n"},
        {"probe:pick(1, 2, 3, 4)", "kit.Probe:pick has wrong number of arguments: 4, was expecting 1\n"},
    };
    expectErrors(cases);
}

struct RangeCase {
    const char* setter;
    const char* value;
    const char* expected; // the getter's answer, or the error
};

TEST_F(BindingKit, IntegersHoldTheTruncationOrRaiseOutOfRange) {
    const RangeCase cases[] = {
        {"setInt", "5", "5"},
        {"setInt", "-7.9", "-7"},
        {"setInt", "7.9", "7"},
        {"setInt", "'12'", "12"},
        {"setInt", "2147483647", "2147483647"},
        {"setInt", "-2147483648", "-2147483648"},
        {"setInt", "2147483648", "kit.Probe:setInt: argument 1 is out of range: 2147483648"},
        {"setInt", "-2147483649", "kit.Probe:setInt: argument 1 is out of range: -2147483649"},
        {"setInt", "1e10", "kit.Probe:setInt: argument 1 is out of range: 10000000000"},
        {"setInt", "1e300", "kit.Probe:setInt: argument 1 is out of range: 1e+300"},
        {"setInt", "math.huge", "kit.Probe:setInt: argument 1 is out of range: inf"},
        {"setInt", "-math.huge", "kit.Probe:setInt: argument 1 is out of range: -inf"},
        {"setInt", "0/0", "kit.Probe:setInt: argument 1 is out of range: "},
        {"setInt", "'many'", "invalid arguments in function 'kit.Probe:setInt'"},
        {"setInt", "nil", "invalid arguments in function 'kit.Probe:setInt'"},
        {"setUnsigned", "-0.5", "0"},
        {"setUnsigned", "4294967295", "295"},
        {"setUnsigned", "-1", "kit.Probe:setUnsigned: argument 1 is out of range: -1"},
        {"setUnsigned", "4294967296", "kit.Probe:setUnsigned: argument 1 is out of range: 4294967296"},
        {"setByte", "255", "255"},
        {"setByte", "256", "kit.Probe:setByte: argument 1 is out of range: 256"},
        {"setByte", "-1", "kit.Probe:setByte: argument 1 is out of range: -1"},
    };
    for (const RangeCase& c : cases) {
        const std::string failure = error(std::string("probe:") + c.setter + "(" + c.value + ")");
        // On success the stored integer is printed. The check only requires the answer to begin
        // with the expected text, so the 0/0 case matches whatever text follows its colon.
        const std::string answer = failure == "(no error)" ? std::to_string(probe()->integer) : failure;
        EXPECT_EQ(answer.rfind(c.expected, 0), 0u) << c.setter << "(" << c.value << ") -> " << answer;
    }
}

TEST_F(BindingKit, WideIntegersAndEnumerationsKeepToTheirTypes) {
    const RangeCase cases[] = {
        {"setWide", "-2^63", "-9.2233720368548e+18"},
        {"setWide", "2^53 + 1", "9.007199254741e+15"},
        {"setWide", "2^63", "kit.Probe:setWide: argument 1 is out of range: 9.2233720368548e+18"},
        {"setShade", "7", "7"},
        {"setShade", "-1", "-1"},
        {"setShade", "2^31", "kit.Probe:setShade: argument 1 is out of range: 2147483648"},
    };
    for (const RangeCase& c : cases) {
        // c.setter + 3 skips "set", so "setWide" leads to "probe:getWide()".
        const std::string getter = std::string("probe:get") + (c.setter + 3) + "()";
        const std::string failure = error(std::string("probe:") + c.setter + "(" + c.value + ")");
        // Getter results go through Lua's tostring, so large integers print in number format: 2^53
        // + 1 shows as 9.007199254741e+15.
        const std::string answer = failure == "(no error)" ? eval(getter) : failure;
        EXPECT_EQ(answer, c.expected) << c.setter << "(" << c.value << ")";
    }
}

TEST_F(BindingKit, NodeSetTagOutOfRangeIsAnArgumentError) {
    lua("node:setTag(12)");
    EXPECT_EQ(error("node:setTag(1e10)"), "cc.Node:setTag: argument 1 is out of range: 10000000000");
    // The tag is still 12 after the failed call, so the range error is raised before the setter
    // runs.
    EXPECT_EQ(eval("node:getTag()"), "12");
}

TEST_F(BindingKit, OtherValuesFollowOneReadingRule) {
    const struct {
        const char* code;
        const char* answer; // the expression's value afterwards, or the error
        const char* check;
    } cases[] = {
        {"probe:setFlag(true)", "true", "probe:getFlag()"},
        {"probe:setFlag(nil)", "false", "probe:getFlag()"},
        {"probe:setFlag(1)", "invalid arguments in function 'kit.Probe:setFlag'", nullptr},
        {"probe:setRatio(0.25)", "0.25", "probe:getRatio()"},
        {"probe:setRatio(1e300)", "inf", "probe:getRatio()"},
        {"probe:setLabel(12.5)", "12.5", "probe:getLabel()"},
        {"probe:setLabel({})", "invalid arguments in function 'kit.Probe:setLabel'", nullptr},
        {"probe:setLabel(nil)", "", "probe:getLabel()"},
        {"probe:adopt(node)", "true", "probe:getAdopted() == node"},
        {"probe:adopt(nil)", "nil", "probe:getAdopted()"},
        {"probe:adopt(probe)", "invalid arguments in function 'kit.Probe:adopt'", nullptr},
        {"probe:adopt(5)", "invalid arguments in function 'kit.Probe:adopt'", nullptr},
    };
    for (const auto& c : cases) {
        const std::string failure = error(c.code);
        // Cases with a null check expect the error text itself as their answer.
        const std::string answer = failure == "(no error)" && c.check ? eval(c.check) : failure;
        EXPECT_EQ(answer, c.answer) << c.code;
    }
}

TEST_F(BindingKit, MethodTakesItsShapeFromTheMemberPointer) {
    EXPECT_EQ(eval("probe:join('ab', 3)"), "ababab");               // const member, two arguments
    // The C++ escape yields Lua's \0, so 'a\0b' is three bytes, and joining it twice gives 6.
    EXPECT_EQ(eval("#probe:join('a\\0b', 2)"), "6");                // text keeps its zero bytes
    EXPECT_EQ(eval("probe:itself() == probe"), "true");             // object result, same user data
    EXPECT_EQ(eval("tolua.type(kit.Probe:create())"), "kit.Probe"); // static: a class function
    EXPECT_EQ(eval("kit.Probe:twice(21)"), "42");                   // static with an argument
    lua("probe:setShade(7)");
    EXPECT_EQ(eval("probe:getShade()"), "7");             // enumeration both ways
    // select('#', ...) counts the returned values, so 0 shows that the void setter pushes nothing.
    EXPECT_EQ(eval("select('#', probe:setInt(3))"), "0"); // void: no result
}

TEST_F(BindingKit, OverloadsAreChosenByArgumentCount) {
    EXPECT_EQ(eval("probe:pick()"), "-1");
    EXPECT_EQ(eval("probe:pick(4)"), "4");
    EXPECT_EQ(eval("probe:pick(4, 5)"), "9");
    // Three arguments reach the Arity<3, pick_three> alternative rather than a member overload.
    EXPECT_EQ(eval("probe:pick(1, 2, 3)"), "123");
    EXPECT_EQ(eval("probe:between(4)"), "4");
    EXPECT_EQ(eval("probe:between(4, 5)"), "9");
}

TEST_F(BindingKit, TheReceiverMustBeALiveObjectOfTheClass) {
    // The dot calls make the first argument the receiver. A node, nil and a number all fail the
    // receiver check. The setInt case shows that the receiver is checked before the argument's
    // range.
    const ErrorCase cases[] = {
        {"probe.getInt(node)", "invalid 'cobj' in function 'kit.Probe:getInt'"},
        {"probe.getInt(nil)", "invalid 'cobj' in function 'kit.Probe:getInt'"},
        {"probe.getInt(5)", "invalid 'cobj' in function 'kit.Probe:getInt'"},
        {"probe.setInt(node, 1e300)", "invalid 'cobj' in function 'kit.Probe:setInt'"},
    };
    expectErrors(cases);
}

TEST_F(BindingKit, ExceptionsBecomeLuaErrorsWithTheirTextAndLeakNothing) {
    const ErrorCase cases[] = {
        {"probe:throwRuntimeError('noon')", "kit.Probe:throwRuntimeError: disk on fire at noon"},
        {"probe:throwBadAlloc()", "kit.Probe:throwBadAlloc: std::bad_alloc"},
        {"probe:throwNonStandard()", "kit.Probe:throwNonStandard: unknown exception"},
        {"probe:raiseLuaError()", "plain Lua error"},
    };
    // Three rounds repeat each error, checking that repeated unwinding keeps the state usable and
    // that nothing accumulates.
    for (int round = 0; round < 3; ++round)
        expectErrors(cases);
    EXPECT_EQ(Tracked::live, 0);
    // The state still works after the errors, and a protected call sees the same text.
    EXPECT_EQ(eval("select(2, pcall(probe.throwRuntimeError, probe, 'dusk'))"),
              "kit.Probe:throwRuntimeError: disk on fire at dusk");
    // An empty stack shows that neither the errors nor the protected call left values behind.
    EXPECT_EQ(lua_gettop(L), 0);
}

} // namespace
