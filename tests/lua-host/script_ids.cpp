// Script ids and handler ids kept in the Lua registry over tolua++.

#include <cstdio>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "tests/lua-host/ToluaTestState.h"

using namespace cocos2d;

namespace {

// A node class no registrar knows.
class PlainNode : public Node {
public:
    // CREATE_FUNC supplies PlainNode::create(), giving an object whose class has no registered Lua
    // type of its own.
    CREATE_FUNC(PlainNode);
};

// A fixture over a bare tolua state that reads the registry's id mappings and pushes engine
// objects with their id fields.
class ScriptIds : public ToluaTestState {
protected:
    // registry[table][id], converted by Lua's tostring ("nil" when absent).
    std::string entry(const char* table, int id) {
        // Fetches the registry table by name, then reads slot id of it without metamethods.
        lua_getfield(L, LUA_REGISTRYINDEX, table);
        lua_rawgeti(L, -1, id);
        lua_getglobal(L, "tostring");
        // tostring is moved below the value, so lua_call runs it with that value as its one
        // argument.
        lua_insert(L, -2);
        lua_call(L, 1, 1);
        std::string text = lua_tostring(L, -1);
        // Pops the text result and the registry table, leaving the stack as it was found.
        lua_pop(L, 2);
        return text;
    }

    bool hasEntry(const char* table, int id) { return entry(table, id) != "nil"; }

    int push(Ref* object, const char* type) {
        // Passes the engine's _ID and the address of _luaID, which toluafix_push_object fills on
        // the first push.
        return toluafix_push_object(L, object->_ID, &object->_luaID, object, type);
    }

    Node* retainedNode(Node* node) {
        // The created node is retained so it stays alive through the test, and each test ends with
        // release().
        node->retain();
        return node;
    }
};

// A second push, even under another type name, answers 0 with the same userdata. It keeps the type
// recorded by the first push, and _luaID equals the engine id.
TEST_F(ScriptIds, SecondPushKeepsUserDataIdAndFirstType) {
    Node* node = retainedNode(PlainNode::create());
    EXPECT_EQ(0, push(node, "cc.Node"));
    EXPECT_EQ(0, push(node, "cc.Ref"));
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pop(L, 2);
    EXPECT_EQ(static_cast<int>(node->_ID), node->_luaID);
    EXPECT_EQ("cc.Node", entry(TOLUAFIX_REFID_TYPE_MAPPING, node->_luaID));
    EXPECT_TRUE(hasEntry(TOLUAFIX_REFID_PTR_MAPPING, node->_luaID));
    node->release();
}

// The first push copies the engine id given, 57, into the script id and records both mappings
// under 57.
TEST_F(ScriptIds, FirstPushCopiesTheEngineId) {
    Node* node = retainedNode(Node::create());
    int scriptId = 0;
    EXPECT_EQ(0, toluafix_push_object(L, 57, &scriptId, node, "cc.Node"));
    lua_pop(L, 1);
    EXPECT_EQ(57, scriptId);
    EXPECT_TRUE(hasEntry(TOLUAFIX_REFID_PTR_MAPPING, 57));
    EXPECT_EQ("cc.Node", entry(TOLUAFIX_REFID_TYPE_MAPPING, 57));
    node->release();
}

// A null object or a null id field answers -1 and pushes nil.
TEST_F(ScriptIds, NullObjectOrFieldPushesNil) {
    int scriptId = 0;
    Node* node = retainedNode(Node::create());
    EXPECT_EQ(-1, toluafix_push_object(L, 1, &scriptId, nullptr, "cc.Node"));
    EXPECT_TRUE(lua_isnil(L, -1));
    EXPECT_EQ(-1, toluafix_push_object(L, 1, nullptr, node, "cc.Node"));
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 2);
    node->release();
}

// An unregistered type name pushes nil and answers -1, and _luaID stays 0, so no id was recorded.
TEST_F(ScriptIds, TypeUnknownToToluaPushesNilWithoutAnId) {
    Node* node = retainedNode(PlainNode::create());
    EXPECT_EQ(-1, push(node, "cc.NeverRegistered"));
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(0, node->_luaID);
    node->release();
}

// Each registration, even of the same function, takes the next id. Releasing one id leaves the
// other callable.
TEST_F(ScriptIds, HandlerIdsAreConsecutiveAndReleasedOneByOne) {
    ASSERT_EQ("", run("function twice() return 2 end"));
    lua_getglobal(L, "twice");
    const int index = lua_gettop(L);
    const int first = toluafix_register_function(L, index);
    const int second = toluafix_register_function(L, index);
    lua_pop(L, 1);
    EXPECT_GT(first, 0);
    EXPECT_EQ(first + 1, second);

    toluafix_release_function(L, first);
    toluafix_push_function(L, first);
    EXPECT_TRUE(lua_isnil(L, -1));
    toluafix_push_function(L, second);
    ASSERT_TRUE(lua_isfunction(L, -1));
    lua_call(L, 0, 1);
    EXPECT_EQ(2, lua_tointeger(L, -1));
    lua_pop(L, 2);
}

// A value that is not a function is not registered, and the call answers 0.
TEST_F(ScriptIds, NonFunctionIsRefused) {
    lua_newtable(L);
    EXPECT_EQ(0, toluafix_register_function(L, lua_gettop(L)));
    lua_pop(L, 1);
}

// Release answers -1 for id 0 and -2 for an id never recorded or already removed. A recorded id
// answers 0 and loses both mappings.
TEST_F(ScriptIds, ReleaseAnswersByCase) {
    Node* node = retainedNode(Node::create());
    push(node, "cc.Node");
    lua_pop(L, 1);
    const int id = node->_luaID;
    EXPECT_EQ(-1, toluafix_release_object(L, 0));
    EXPECT_EQ(-2, toluafix_release_object(L, 999999));
    EXPECT_EQ(0, toluafix_release_object(L, id));
    EXPECT_EQ(-2, toluafix_release_object(L, id)) << "removed before";
    EXPECT_FALSE(hasEntry(TOLUAFIX_REFID_PTR_MAPPING, id));
    EXPECT_FALSE(hasEntry(TOLUAFIX_REFID_TYPE_MAPPING, id));
    node->release();
}

// After release, the Lua value survives in the global but leads to no object, and its extra field
// is gone. A method call on it raises invalid 'cobj'.
TEST_F(ScriptIds, ReleasedValueReachesNoObjectAndLosesItsPeer) {
    Node* node = retainedNode(Node::create());
    node->setTag(7);
    push(node, "cc.Node");
    setGlobalFromTop("node");
    ASSERT_EQ("", run("node.extra = 5"));
    ASSERT_EQ("7", eval("node:getTag()"));

    EXPECT_EQ(0, toluafix_release_object(L, node->_luaID));

    lua_getglobal(L, "node");
    EXPECT_EQ(nullptr, tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    EXPECT_EQ("nil", eval("node.extra"));
    EXPECT_NE(std::string::npos, run("node:getTag()").find("invalid 'cobj'"));
    node->release();
}

TEST_F(ScriptIds, ReleaseOfCollectedUserDataAnswersMinusThree) {
    Node* node = retainedNode(Node::create());
    push(node, "cc.Node");
    lua_pop(L, 1);
    // Unroot it so the collector can take it, as if Lua had dropped the last reference.
    lua_getfield(L, LUA_REGISTRYINDEX, TOLUA_VALUE_ROOT);
    lua_pushlightuserdata(L, node);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // With the userdata collected, release answers -3.
    EXPECT_EQ(-3, toluafix_release_object(L, node->_luaID));
    node->release();
}

TEST_F(ScriptIds, ReleaseWithoutTypeIsReported) {
    Node* node = retainedNode(Node::create());
    push(node, "cc.Node");
    lua_pop(L, 1);
    const int id = node->_luaID;
    // Removing the type mapping makes release print the error line below and answer -1.
    lua_getfield(L, LUA_REGISTRYINDEX, TOLUAFIX_REFID_TYPE_MAPPING);
    lua_pushnil(L);
    lua_rawseti(L, -2, id);
    lua_pop(L, 1);

    testing::internal::CaptureStdout();
    const int result = toluafix_release_object(L, id);
    // stdout is flushed before the capture ends, so the printed line is included.
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(-1, result);
    char expected[128];
    // %p is given a void*, so the pointer is formatted as release prints it.
    std::snprintf(expected, sizeof expected, "[LUA ERROR] remove CCObject with NULL type, refid: %d, ptr: %p\n", id,
                  static_cast<void*>(node));
    EXPECT_EQ(expected, output);
    node->release();
}

// After a release, a new push records the id again, so a later release still finds it and answers
// 0.
TEST_F(ScriptIds, ObjectPushedAgainAfterReleaseIsRecordedAgain) {
    Node* node = retainedNode(Node::create());
    push(node, "cc.Node");
    lua_pop(L, 1);
    ASSERT_EQ(0, toluafix_release_object(L, node->_luaID));
    push(node, "cc.Node");
    lua_pop(L, 1);
    EXPECT_TRUE(hasEntry(TOLUAFIX_REFID_PTR_MAPPING, node->_luaID));
    EXPECT_EQ(0, toluafix_release_object(L, node->_luaID)) << "the engine's removal must still reach it";
    node->release();
}

TEST_F(ScriptIds, FunctionCheckFillsTheErrorRecord) {
    ASSERT_EQ("", run("function f() end"));
    lua_getglobal(L, "f");
    lua_newtable(L);
    struct Case {
        int index;
        bool passes;
    } cases[] = {{-2, true}, {-1, false}, {top + 1, true}, {top + 2, false}, {top + 5, false}};
    for (const Case& c : cases) {
        tolua_Error err{};
        EXPECT_EQ(c.passes, toluafix_check_function(L, c.index, "LUA_FUNCTION", 0, &err)) << c.index;
        if (!c.passes) {
            EXPECT_EQ(c.index, err.index);
            EXPECT_EQ(0, err.array);
            EXPECT_STREQ("[not function]", err.type);
        }
    }
    lua_pop(L, 2);
}

// The dump counts the values, then writes them from -1 downward. Strings and numbers show their
// value, a table only its type name, and a blank line ends it.
TEST_F(ScriptIds, DumpWritesTheStackTopFirst) {
    lua_pushboolean(L, 1);
    lua_pushnumber(L, 1.5);
    lua_pushstring(L, "text");
    lua_newtable(L);
    testing::internal::CaptureStdout();
    toluafix_dump_stack(L, nullptr);
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    lua_pop(L, 4);
    EXPECT_EQ("Total [4] in lua stack: \n"
              "  [-1] table\n"
              "  [-2] string text\n"
              "  [-3] number 1.5\n"
              "  [-4] boolean true\n"
              "\n",
              output);
}

} // namespace
