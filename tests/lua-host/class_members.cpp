// Scripts assigning members of bound classes: the class "__newindex" event, ".backup" and
// "tolua.getcfunction".

#include <string>

#include "engine/2d/Sprite.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "tests/lua-host/ToluaTestState.h"

using namespace cocos2d;

namespace {

// Holds argument 2 of the most recent record_setter call, the value a script assigned to "size".
int lastSetterValue = 0;
int setterCalls = 0;
int indexedSets = 0;

// Native setter for test.Base's "size": it counts each call and keeps the assigned value read from
// stack slot 2, so tests can tell that an assignment reached native code instead of being stored
// in a table.
int record_setter(lua_State* L) {
    ++setterCalls;
    lastSetterValue = static_cast<int>(lua_tointeger(L, 2));
    return 0;
}

// Getter for "size": it always answers nil, so reading the variable never reveals what the setter
// got.
int get_nothing(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

// Installed as ".seti" on test.Derived's registry metatable in NumericKeyUsesTheIndexedSetter; it
// only counts calls and stores nothing.
int record_indexed_set(lua_State* L) {
    ++indexedSets;
    return 0;
}

class ClassMembers : public ToluaTestState {
protected:
    void SetUp() override {
        ToluaTestState::SetUp();
        // The counters are file-level globals, so each test starts them from zero.
        setterCalls = indexedSets = lastSetterValue = 0;
        // test.Base has a native variable "size"; test.Derived derives from it.
        tolua_usertype(L, "test.Base");
        tolua_usertype(L, "test.Derived");
        // The globals table must be on the stack while the module is declared, so "test" lands in
        // the globals; it is popped again once the module is closed.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        tolua_module(L, "test", 0);
        tolua_beginmodule(L, "test");
        // The empty base name gives test.Base no parent.
        tolua_cclass(L, "Base", "test.Base", "", nullptr);
        tolua_beginmodule(L, "Base");
        tolua_variable(L, "size", get_nothing, record_setter);
        tolua_endmodule(L);
        // Naming test.Base as the parent lets assignments to "size" on Derived, or on its objects,
        // find Base's native variable.
        tolua_cclass(L, "Derived", "test.Derived", "test.Base", nullptr);
        tolua_endmodule(L);
        lua_pop(L, 1);

        sprite = Sprite::create();
        // The retain keeps the sprite alive past the autorelease pool; TearDown closes the Lua
        // state first and only then drops this reference.
        sprite->retain();
        push_native_object(L, "cc.Sprite", sprite);
        setGlobalFromTop("sprite");
    }

    void TearDown() override {
        ToluaTestState::TearDown();
        sprite->release();
    }

    // A user data of type test.Derived that reaches nothing.
    void pushDerivedObject() { tolua_pushusertype(L, &derivedObject, "test.Derived"); }

    Sprite* sprite = nullptr;
    // Only its address is used, as the pointer inside the test.Derived user data; nothing reads
    // its value.
    int derivedObject = 0;
};

// cc.Node has no "foo", so there is nothing to back up: the function is stored raw in cc.Sprite,
// Node stays without it and without a ".backup" table, and sprite's method lookup still finds it.
TEST_F(ClassMembers, NewMemberStaysInTheClassAssignedTo) {
    ASSERT_EQ("", run("function foo() return 'foo' end; cc.Sprite.foo = foo"));
    EXPECT_EQ("true", eval("rawget(cc.Sprite, 'foo') == foo"));
    EXPECT_EQ("nil", eval("cc.Node.foo"));
    EXPECT_EQ("nil", eval("rawget(cc.Node, '.backup')"));
    EXPECT_EQ("foo", eval("sprite:foo()"));
}

// getTag is inherited from cc.Node, so assigning it on cc.Sprite keeps the native function in
// cc.Node's ".backup" table and leaves cc.Node.getTag itself alone. sprite:getTag() gives 99 from
// the Lua function, while the backed-up native, fetched through the class or the object, still
// returns the tag 3.
TEST_F(ClassMembers, ReplacedBaseFunctionIsBackedUpInTheBase) {
    sprite->setTag(3);
    ASSERT_EQ("", run("native = cc.Node.getTag; cc.Sprite.getTag = function() return 99 end"));
    EXPECT_EQ("true", eval("rawget(rawget(cc.Node, '.backup'), 'getTag') == native"));
    EXPECT_EQ("true", eval("cc.Node.getTag == native"));
    EXPECT_EQ("99", eval("sprite:getTag()"));
    EXPECT_EQ("3", eval("tolua.getcfunction(cc.Sprite, 'getTag')(sprite)"));
    EXPECT_EQ("true", eval("tolua.getcfunction(sprite, 'getTag') == native"));
}

// Three replacements on two subclasses all meet the same getTag in cc.Node; only the first is
// kept, so the backup still holds the native function rather than a Lua replacement.
TEST_F(ClassMembers, FirstBackupStays) {
    ASSERT_EQ("", run("native = cc.Node.getTag\n"
                      "cc.Sprite.getTag = function() return 1 end\n"
                      "cc.Menu.getTag = function() return 2 end\n"
                      "cc.Sprite.getTag = function() return 3 end"));
    EXPECT_EQ("true", eval("rawget(cc.Node, '.backup').getTag == native"));
    EXPECT_EQ("true", eval("tolua.getcfunction(cc.Menu, 'getTag') == native"));
}

// Assigning to the class runs the native setter with 5 and stores nothing in the class; assigning
// on an object then runs the same setter again with 8.
TEST_F(ClassMembers, NativeSetterIsCalledInsteadOfStoring) {
    ASSERT_EQ("", run("test.Derived.size = 5"));
    EXPECT_EQ(1, setterCalls);
    EXPECT_EQ(5, lastSetterValue);
    EXPECT_EQ("nil", eval("rawget(test.Derived, 'size')"));

    pushDerivedObject();
    setGlobalFromTop("object");
    ASSERT_EQ("", run("object.size = 8"));
    EXPECT_EQ(2, setterCalls);
    EXPECT_EQ(8, lastSetterValue);
}

// Plain fields set on an object stay with that object alone: a second sprite and the class itself
// never see "custom", and number keys such as 3 are handled the same way.
TEST_F(ClassMembers, ObjectFieldsGoToItsPeerTable) {
    ASSERT_EQ("", run("sprite.custom = 7; other = cc.Sprite:create(); sprite[3] = 'three'"));
    EXPECT_EQ("7", eval("sprite.custom"));
    EXPECT_EQ("three", eval("sprite[3]"));
    EXPECT_EQ("nil", eval("other.custom"));
    EXPECT_EQ("nil", eval("rawget(cc.Sprite, 'custom')"));
}

// A number key, and the string '2', which converts to a number, both go to ".seti"; as
// record_indexed_set stores nothing, object[1] still reads nil.
TEST_F(ClassMembers, NumericKeyUsesTheIndexedSetter) {
    lua_getfield(L, LUA_REGISTRYINDEX, "test.Derived");
    lua_pushcfunction(L, record_indexed_set);
    lua_setfield(L, -2, ".seti");
    lua_pop(L, 1);
    pushDerivedObject();
    setGlobalFromTop("object");
    ASSERT_EQ("", run("object[1] = 5; object['2'] = 6"));
    EXPECT_EQ(2, indexedSets);
    EXPECT_EQ("nil", eval("object[1]"));
}

// Bad arguments raise the two messages below; valid lookups with no backup return no values at
// all, not nil, so select('#') gives 0.
TEST_F(ClassMembers, GetcfunctionArguments) {
    const char* const stringExpected = "Invalid argument #2 to getcfunction: string expected.";
    const char* const classExpected = "Invalid argument #1 to getcfunction: class or object expected.";
    struct Case {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"select(2, pcall(tolua.getcfunction, cc.Node, {}))", stringExpected},
        {"select(2, pcall(tolua.getcfunction, cc.Node))", stringExpected},
        {"select(2, pcall(tolua.getcfunction, 5, 'getTag'))", classExpected},
        {"select(2, pcall(tolua.getcfunction, {}, 'getTag'))", classExpected},
        {"select('#', tolua.getcfunction(cc.Sprite, 'getTag'))", "0"},
        {"select('#', tolua.getcfunction(sprite, 'neverReplaced'))", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, eval(c.expression)) << c.expression;
}

// A key that is a number is looked up in the backup table as it is, without being turned into a
// string.
TEST_F(ClassMembers, GetcfunctionTakesANumberAsKey) {
    ASSERT_EQ("", run("kept = function() end; rawset(cc.Node, '.backup', {[7] = kept})"));
    EXPECT_EQ("true", eval("tolua.getcfunction(cc.Sprite, 7) == kept"));
}

// M is its own metatable, so walking the chain of metatables would come back to M without end; the
// event has to stop, store x raw in T, and getcfunction has to return nothing instead of looping.
TEST_F(ClassMembers, CyclicMetatableChainEnds) {
    ASSERT_EQ("", run("local event = getmetatable(cc.Node).__newindex\n"
                      "local M = {__newindex = event}\n"
                      "setmetatable(M, M)\n"
                      "T = setmetatable({}, M)\n"
                      "T.x = 1"));
    EXPECT_EQ("1", eval("rawget(T, 'x')"));
    EXPECT_EQ("0", eval("select('#', tolua.getcfunction(T, 'y'))"));
}

} // namespace
