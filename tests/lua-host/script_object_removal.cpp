// The engine frees an object that reached Lua: its script id goes, and so do its handlers.
// Also: preparing a Lua state again starts the run-time type map afresh.

#include <gtest/gtest.h>
#include <lua.hpp>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "tests/lua-host/GeneratedRegistrars.h"

using namespace cocos2d;

namespace {

// Each test starts with the LuaEngine singleton installed as the script engine and its stack
// cleared. TearDown then requires the stack to be empty again, so every test must pop whatever it
// pushes.
class ScriptObjectRemoval : public ::testing::Test {
protected:
    void SetUp() override {
        luastacktest::installGeneratedRegistrars();
        engine = LuaEngine::getInstance();
        ScriptEngineManager::getInstance()->setScriptEngine(engine);
        stack = engine->getStack();
        stack->clearStack();
        L = stack->getState();
    }

    void TearDown() override {
        EXPECT_EQ(0, lua_gettop(L)) << "a host call left the Lua stack unbalanced";
        ScriptEngineManager::getInstance()->removeScriptEngine();
    }

    // Answers whether the registry table stored under `table` has a non-nil entry at integer key
    // `id`. It expects that registry entry to be a table, and it pops both the table and the
    // looked-up value so the stack is left as it was.
    bool registryHas(const char* table, int id) {
        lua_getfield(L, LUA_REGISTRYINDEX, table);
        lua_rawgeti(L, -1, id);
        const bool present = !lua_isnil(L, -1);
        lua_pop(L, 2);
        return present;
    }

    LuaEngine* engine = nullptr;
    LuaStack* stack = nullptr;
    lua_State* L = nullptr;
};

TEST_F(ScriptObjectRemoval, FreedObjectLeavesTheRegistryAndItsHandlersGo) {
    Node* node = Node::create();
    // Pushing the node into Lua gives it a nonzero _luaID. That id is the key checked later in
    // both the pointer and the type mappings.
    stack->pushObject(node, "cc.Node");
    lua_setglobal(L, "node");
    const int id = node->_luaID;
    ASSERT_NE(0, id);
    ASSERT_EQ(0, luaL_dostring(L, "function onEvent() end"));
    lua_getglobal(L, "onEvent");
    // The function gets an id in the function mapping, and that id is what the handler manager
    // stores. The stack copy is popped on the next line.
    const int handler = toluafix_register_function(L, lua_gettop(L));
    lua_pop(L, 1);
    ScriptHandlerMgr::getInstance()->registerScriptHandler(node, handler, ScriptHandlerKind::NodeEvent);

    PoolManager::getInstance()->getCurrentPool()->clear(); // the last reference goes

    // Once the node is freed, the engine must drop its id from both mappings, drop the handler's
    // function entry, and forget the node in the handler manager.
    EXPECT_FALSE(registryHas(TOLUAFIX_REFID_PTR_MAPPING, id));
    EXPECT_FALSE(registryHas(TOLUAFIX_REFID_TYPE_MAPPING, id));
    EXPECT_FALSE(registryHas(TOLUAFIX_REFID_FUNCTION_MAPPING, handler));
    // The dangling pointer is used here only as a lookup key and is never dereferenced.
    EXPECT_EQ(nullptr, ScriptHandlerMgr::getInstance()->handlersOf(node));
    lua_getglobal(L, "node");
    // The Lua global still holds the userdata, but converting it now yields null.
    EXPECT_EQ(nullptr, tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
}

// Creating a second stack clears the run-time type map and refills it, so the Node entry is back
// and the injected key is gone. The class-name map keeps its entries, which is why the test erases
// its own entry at the end.
TEST_F(ScriptObjectRemoval, PreparingAStateAgainRebuildsOnlyTheRunTimeTypeMap) {
    native_type_lua_names["left over"] = "cc.Gone";
    class_lua_names["LeftOver"] = "cc.Gone";
    LuaStack* second = LuaStack::create();
    // retain keeps the new stack alive past the autorelease pool until the release at the end of
    // the test.
    second->retain();
    EXPECT_EQ(0u, native_type_lua_names.count("left over"));
    EXPECT_EQ("cc.Node", native_type_lua_names.at(native_type_key(typeid(Node))));
    EXPECT_EQ("cc.Gone", class_lua_names.at("LeftOver"));
    second->release();
    class_lua_names.erase("LeftOver");
}

} // namespace
