// The sound and network entry points on the host's own Lua state (stack balance, the "_G"
// rule), and cc.WebSocket's protocol array against the echo server.

#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/Types.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/conversions/LuaObjectConversions.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/audio/CocosDenshionModule.h"
#include "manual/network/NetworkModule.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/WebSocketEchoServer.h"

namespace {

// Module names that the network entry point is expected to leave in package.preload; the first
// test checks that each one holds a loader function.
const char* const kPreloaded[] = {"socket.core", "mime.core",      "ltn12",       "mime",
                                  "socket.ftp",  "socket.headers", "socket.http", "socket.mbox",
                                  "socket.smtp", "socket.tp",      "socket.url",  "socket"};

// Runs the entry points on the host's own LuaEngine state, not on a fresh one, so they see the
// same globals and stack that scripts do.
class NetworkEntryPoints : public ::testing::Test {
protected:
    // The Director is reset before the engine is fetched and installed as the script engine, and
    // the stack is cleared so that counts from lua_gettop start at zero; the first test expects
    // exactly one value after pushing one.
    void SetUp() override {
        testkit::FrameStepper::resetDirector();
        engine = cocos2d::LuaEngine::getInstance();
        cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getStack()->getState();
        engine->getStack()->clearStack();
    }

    // Garbage is collected while the engine is still installed, then the autorelease pool is
    // cleared, and only after that are the engine and the ScriptHandlerMgr singleton taken down.
    void TearDown() override {
        lua("collectgarbage('collect')");
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine();
        cocos2d::ScriptHandlerMgr::destroyInstance();
    }

    // Runs a chunk and reports a Lua error as a non-fatal failure. Restoring the old top drops the
    // error message or any results, so nothing builds up between calls.
    void lua(const std::string& code) {
        const int top = lua_gettop(L);
        if (luaL_dostring(L, code.c_str()) != 0)
            ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1);
        lua_settop(L, top);
    }

    // The expression is wrapped in tostring, so a successful run always yields a string, for
    // example "nil" for an unset global; on an error it returns "" and a failure is recorded.
    std::string eval(const std::string& expression) {
        const int top = lua_gettop(L);
        std::string result;
        if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) == 0)
            result = lua_tostring(L, -1);
        else
            ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1);
        lua_settop(L, top);
        return result;
    }

    cocos2d::LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
};

// Each entry point has to return 1 and leave the caller's 7 untouched at index 1; popping too much
// or leaving a value behind changes the top from 1.
TEST_F(NetworkEntryPoints, RegisterIntoTheGlobalsAndLeaveTheStackAsFound) {
    lua_pushinteger(L, 7); // something of the caller's below
    EXPECT_EQ(1, open_cocosdenshion_module(L));
    EXPECT_EQ(1, open_network_module(L));
    ASSERT_EQ(1, lua_gettop(L));
    EXPECT_EQ(7, lua_tointeger(L, 1));
    // The stack is emptied so that the evaluations below start from nothing.
    lua_settop(L, 0);

    EXPECT_EQ("table", eval("type(cc.WebSocket)"));
    EXPECT_EQ("table", eval("type(cc.XMLHttpRequest)"));
    EXPECT_EQ("table", eval("type(cc.SimpleAudioEngine)"));
    EXPECT_EQ("function", eval("type(cc.WebSocket.registerScriptHandler)"));
    for (const char* name : kPreloaded)
        EXPECT_EQ("function", eval(std::string("type(package.preload['") + name + "'])")) << name;
}

// Without a global table the entry points register nothing and still answer 1.
TEST_F(NetworkEntryPoints, RegisterNothingWhenGlobalTableIsMissing) {
    // A state with the standard libraries where only the global named _G is set to nil; the
    // globals table itself remains, so package can still be reached below.
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    lua_pushnil(bare);
    lua_setglobal(bare, "_G");
    EXPECT_EQ(1, open_cocosdenshion_module(bare));
    EXPECT_EQ(1, open_network_module(bare));
    // Besides returning 1, the entry points must leave nothing pushed on the bare state.
    EXPECT_EQ(0, lua_gettop(bare));
    lua_getglobal(bare, "package");
    lua_getfield(bare, -1, "preload");
    lua_getfield(bare, -1, "socket.core");
    EXPECT_TRUE(lua_isnil(bare, -1));
    lua_getglobal(bare, "cc");
    EXPECT_TRUE(lua_isnil(bare, -1));
    lua_close(bare);
}

// The strings of the array are offered in order up to the first slot that holds none.
TEST_F(NetworkEntryPoints, ProtocolArrayOffersItsStringsInOrder) {
    open_network_module(L);
    // Makes "CCArray" a known usertype so that push_native_object can tag the array with that
    // name.
    tolua_usertype(L, "CCArray"); // registered by the deprecated bindings when they are present
    testkit::WebSocketEchoServer server;
    testkit::FrameStepper frames;

    struct Case {
        std::vector<const char*> slots; // null: a slot that holds no string
        const char* chosen;
    };
    // In the last case the integer in the second slot ends the offer, so only "unknown" is sent,
    // "chat" is never offered, and the reply is "".
    const Case cases[] = {
        {{"superchat", "unknown", "chat"}, "superchat"},
        {{}, ""},
        {{"unknown", nullptr, "chat"}, ""},
    };
    for (const Case& c : cases) {
        // Empty slots are filled with an __Integer, which is an object that is not a string.
        cocos2d::__Array* array = cocos2d::__Array::create();
        for (const char* slot : c.slots)
            array->addObject(slot ? static_cast<cocos2d::Ref*>(cocos2d::__String::create(slot))
                                  : cocos2d::__Integer::create(1));
        push_native_object(L, "CCArray", array);
        lua_setglobal(L, "protocols");
        // Handler 0 asks the echo server for the protocol, handler 1 stores the reply and closes
        // the socket, and handler 2 marks the close that the loop waits for.
        lua("reply = nil; closed = false "
            "ws = cc.WebSocket:createByProtocolArray('" +
            server.url() +
            "', protocols) "
            "ws:registerScriptHandler(function() ws:sendString('protocol?') end, 0) "
            "ws:registerScriptHandler(function(text) reply = text; ws:close() end, 1) "
            "ws:registerScriptHandler(function() closed = true end, 2)");
        ASSERT_TRUE(frames.stepUntil([&] { return eval("closed") == "true"; }, std::chrono::seconds(10)));
        EXPECT_EQ(c.chosen, eval("reply"));
        // The handlers run from frame steps, and the check is that they leave the stack empty.
        EXPECT_EQ(0, lua_gettop(L)) << "handlers leave the Lua stack empty";
        // Drops the socket and the array and collects garbage, so the next case starts without
        // them.
        lua("ws = nil; protocols = nil; collectgarbage('collect')");
    }
}

} // namespace
