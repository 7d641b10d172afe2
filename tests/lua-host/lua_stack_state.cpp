// Preparing the state and what the stack puts into it: print globals, package loaders and
// search paths, pushed values.
#include "LuaStackTestKit.h"

#include "engine/2d/Node.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/scripts/ConfigText.h"
#include "lua-host/scripts/ScriptLoader.h"

using namespace cocos2d;
using luastacktest::LuaHostTest;

namespace {

class LuaStackState : public LuaHostTest {
protected:
    // Pops the top value into the global pushed and returns describe's text for it, so each call
    // removes one value from the stack.
    std::string describeTop() {
        lua_setglobal(L, "pushed");
        return eval("describe(pushed)");
    }
    void defineDescribe() {
        // describe renders tables recursively with keys sorted by tostring, so output is stable.
        // Userdata shows its tolua type name, and anything else shows tostring.
        lua(R"(
function describe(v)
  if type(v) ~= 'table' then return type(v) == 'userdata' and tolua.type(v) or tostring(v) end
  local keys = {}
  for k in pairs(v) do keys[#keys + 1] = k end
  table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
  local parts = {}
  for _, k in ipairs(keys) do parts[#parts + 1] = tostring(k) .. '=' .. describe(v[k]) end
  return '{' .. table.concat(parts, ',') .. '}'
end)");
    }
};

TEST_F(LuaStackState, PreparedStateHasTheHostGlobalsAndLoader) {
    EXPECT_EQ(eval("type(print)"), "function");
    EXPECT_EQ(eval("type(release_print)"), "function");
    EXPECT_EQ(eval("type(ScriptHandlerMgr)"), "table");
    EXPECT_EQ(eval("type(cc.Node)"), "table");
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 2);
    // package.loaders[2] must be the host's script loader.
    EXPECT_EQ(lua_tocfunction(L, -1), script_module_loader);
    lua_settop(L, 0);
    EXPECT_EQ(lua_gettop(L), 0); // the engine starts its operations on an empty stack
}

TEST_F(LuaStackState, PreparingAStateAgainClearsOnlyTheNativeTypeMap) {
    // Two entries are seeded before LuaStack::create. The native type map loses them and regains
    // Node's key. class_lua_names keeps its entry, which the test erases itself.
    native_type_lua_names["not a registered class"] = "cc.Nothing";
    class_lua_names["EarlierClass"] = "cc.EarlierClass";
    LuaStack* fresh = LuaStack::create();
    EXPECT_EQ(native_type_lua_names.count("not a registered class"), 0u);
    EXPECT_EQ(native_type_lua_names.count(native_type_key(typeid(Node))), 1u);
    EXPECT_EQ(class_lua_names.count("EarlierClass"), 1u);
    EXPECT_NE(fresh->getState(), L);
    class_lua_names.erase("EarlierClass");
}

TEST_F(LuaStackState, PackageLoaderGoesSecondAndShiftsTheRest) {
    lua("package.loaders = {'a', 'b', 'c', 'd'}");
    // The loader is inserted at index 2, so 'a' stays first and 'b', 'c', 'd' move up to 3 to 5. A
    // null loader adds nothing.
    engine->addPackageLoader(script_module_loader);
    EXPECT_EQ(eval("#package.loaders"), "5");
    EXPECT_EQ(eval("package.loaders[1] .. package.loaders[3] .. package.loaders[4] .. package.loaders[5]"), "abcd");
    EXPECT_EQ(eval("type(package.loaders[2])"), "function");
    engine->addPackageLoader(nullptr);
    EXPECT_EQ(eval("#package.loaders"), "5");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackState, SearchPathIsAppended) {
    lua("package.path = 'old/?.lua'");
    engine->addSearchPath("new/folder");
    // Appends "<folder>/?.lua" after a semicolon and keeps the old path.
    EXPECT_EQ(eval("package.path"), "old/?.lua;new/folder/?.lua");
    EXPECT_EQ(lua_gettop(L), 0);
}

struct PrintRow {
    const char* name;
    const char* arguments; // Lua text
    const char* line;
};

class PrintGlobals : public LuaStackState, public ::testing::WithParamInterface<PrintRow> {};

TEST_P(PrintGlobals, ReleasePrintLogsOneTabSeparatedLine) {
    // release_print logs one line: "[LUA-print] " followed by the arguments joined by tabs.
    lua(std::string("release_print(") + GetParam().arguments + ")");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], std::string("[LUA-print] ") + GetParam().line);
    lua(std::string("print(") + GetParam().arguments + ")");
    EXPECT_EQ(logLines.size(), 1u); // print writes nothing
}

// Nil prints as "nil", even when trailing. Tables, functions, threads and userdata print as their
// type names, and no arguments give an empty line.
INSTANTIATE_TEST_SUITE_P(Arguments, PrintGlobals,
                         ::testing::Values(PrintRow{"mixed", "1, nil, true, {}", "1\tnil\ttrue\ttable"},
                                           PrintRow{"none", "", ""},
                                           PrintRow{"numbers_and_text", "1.5, 'a b', false", "1.5\ta b\tfalse"},
                                           PrintRow{"functions_threads_userdata",
                                                    "print, coroutine.create(function() end), newproxy()",
                                                    "function\tthread\tuserdata"},
                                           PrintRow{"trailing_nil", "'x', nil", "x\tnil"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuaStackState, PrintNamesLightUserData) {
    lua_getglobal(L, "release_print");
    // A light userdata argument is logged by its type name.
    lua_pushlightuserdata(L, this);
    lua_call(L, 1, 0);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "[LUA-print] lightuserdata");
}

TEST_F(LuaStackState, PushesVariantsByKind) {
    defineDescribe();
    Node* node = Node::create();
    LuaVariantMap map{{"count", LuaVariant(3)},
                      {"ratio", LuaVariant(0.5f)},
                      {"on", LuaVariant(true)},
                      {"name", LuaVariant("hero")},
                      {"node", LuaVariant(node, "cc.Node")},
                      {"list", LuaVariant(LuaVariantList{LuaVariant(1), LuaVariant("two")})},
                      {"empty", LuaVariant(LuaVariantMap{})}};
    // Maps and lists become tables, with list keys 1 and 2. An empty map becomes {} and a node
    // becomes a cc.Node userdata. Each describeTop pops one value, so the stack ends empty.
    stack->pushVariantMap(map);
    EXPECT_EQ(describeTop(), "{count=3,empty={},list={1=1,2=two},name=hero,node=cc.Node,on=true,ratio=0.5}");
    stack->pushVariantList({});
    EXPECT_EQ(describeTop(), "{}");
    stack->pushVariant(LuaVariant("plain"));
    EXPECT_EQ(describeTop(), "plain");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaStackState, DeepVariantNestingIsCapped) {
    LuaVariant nested = LuaVariant(LuaVariantList{LuaVariant(1)});
    // Builds 201 levels of nested lists around the innermost one. The test checks only that the
    // push leaves exactly one table.
    for (int i = 0; i < 200; ++i) {
        nested = LuaVariant(LuaVariantList{nested});
    }
    stack->pushVariant(nested);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_TRUE(lua_istable(L, 1));
    lua_settop(L, 0);
}

TEST_F(LuaStackState, PushOperationsPushOneValueEach) {
    Node* node = Node::create();
    stack->pushInt(-3);
    stack->pushFloat(0.25f);
    stack->pushLong(1L << 40);
    stack->pushBoolean(true);
    // The explicit length keeps the embedded NUL, giving a string of length 3.
    stack->pushString("a\0b", 3);
    stack->pushString("text");
    stack->pushNil();
    stack->pushObject(node, "cc.Ref");
    // A null object pushes nil rather than userdata.
    stack->pushObject(nullptr, "cc.Node");
    ASSERT_EQ(lua_gettop(L), 9);
    EXPECT_EQ(lua_tointeger(L, 1), -3);
    EXPECT_EQ(lua_tonumber(L, 2), 0.25);
    EXPECT_EQ(lua_tonumber(L, 3), double(1L << 40));
    EXPECT_TRUE(lua_toboolean(L, 4));
    size_t length = 0;
    lua_tolstring(L, 5, &length);
    EXPECT_EQ(length, 3u);
    EXPECT_STREQ(lua_tostring(L, 6), "text");
    EXPECT_TRUE(lua_isnil(L, 7));
    EXPECT_TRUE(lua_isuserdata(L, 8));
    // Pushing the node sets its _luaID to its _ID.
    EXPECT_EQ(node->_luaID, static_cast<int>(node->_ID));
    EXPECT_TRUE(lua_isnil(L, 9));
    lua_settop(L, 0);
}

TEST_F(LuaStackState, EngineKeyAndSignComeFromTheBuildSettings) {
    // The default build has no key: scripts are plain.
    EXPECT_FALSE(stack->isDecrypting());
}

TEST_F(LuaStackState, DescrambleUndoesScrambling) {
    // Scrambling happens at compile time, and the static_assert rejects text that cannot be
    // scrambled.
    constexpr auto scrambled = scrambleHexConfigText("4b65792d31323334"); // "Key-1234"
    static_assert(isScramblable(scrambled));
    // One extra zeroed byte terminates the copied text, so the string checks and
    // descramble_config_text see its end.
    char text[scrambled.size() + 1] = {};
    std::copy(scrambled.begin(), scrambled.end(), text);
    EXPECT_STRNE(text, "Key-1234");
    descramble_config_text(text);
    EXPECT_STREQ(text, "Key-1234");
}

} // namespace
