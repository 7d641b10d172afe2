// The callback path of native services that answer later: every failure reaches the scripts'
// "__G__TRACKBACK__" once and leaves exactly one log line; the stack is balanced, also on a
// state that no stack owns.
#include "LuaStackTestKit.h"

#include "engine/base/Macros.h"

#include <lualib.h>

using namespace cocos2d;
using luastacktest::LuaHostTest;

namespace {

class LuaCallbacks : public LuaHostTest {
protected:
    // Pushes a caller's value, then the callback made from `chunk` and one argument, and runs it.
    bool runChunk(const std::string& chunk) {
        lua_pushinteger(L, 99);
        EXPECT_EQ(luaL_loadstring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
        lua_pushstring(L, "faild");
        const bool ran = LuaStack::runCallback(L, 1, "login result");
        EXPECT_EQ(lua_gettop(L), 1);
        EXPECT_EQ(lua_tointeger(L, 1), 99);
        lua_settop(L, 0);
        return ran;
    }
    size_t errorLines() const {
        size_t count = 0;
        for (const std::string& line : logLines) {
            count += line.find("[LUA ERROR]") != std::string::npos;
        }
        return count;
    }
};

struct CallbackCase {
    const char* what;
    const char* traceback; // Lua text defining __G__TRACKBACK__, or "" for none
    const char* chunk;
    bool ran;
    int tracebackCalls;
    const char* logLine; // the one line expected, or "" for none
};

const char* const kCountingTraceback =
    "function __G__TRACKBACK__(msg) traced = traced + 1; return 'traced: ' .. tostring(msg) end";

const CallbackCase kCases[] = {
    {"succeeds with its argument", kCountingTraceback, "got = ...", true, 0, ""},
    {"raises under the traceback", kCountingTraceback, "error('broken ' .. ..., 0)", false, 1,
     "[LUA ERROR] login result: traced: broken faild"},
    {"raises without a traceback", "", "error('broken', 0)", false, 0, "[LUA ERROR] login result: broken"},
    {"raises a table", "", "error({})", false, 0, "[LUA ERROR] login result: (error object is a table value)"},
};

TEST_F(LuaCallbacks, EachFailureIsTracedAndLoggedOnce) {
    for (const CallbackCase& c : kCases) {
        SCOPED_TRACE(c.what);
        lua(std::string("traced = 0; got = nil; __G__TRACKBACK__ = nil; ") + c.traceback);
        logLines.clear();
        EXPECT_EQ(runChunk(c.chunk), c.ran);
        EXPECT_EQ(eval("traced"), std::to_string(c.tracebackCalls));
        EXPECT_EQ(stack->callDepth(), 0);
        if (*c.logLine) {
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_EQ(logLines[0], c.logLine);
        } else {
            EXPECT_TRUE(logLines.empty());
            EXPECT_EQ(eval("got"), "faild");
        }
    }
}

TEST_F(LuaCallbacks, ChunkThatDidNotCompileIsLoggedWithItsMessage) {
    lua("traced = 0; " + std::string(kCountingTraceback));
    lua_pushinteger(L, 99);
    ASSERT_NE(luaL_loadbuffer(L, "this is not Lua", 15, "Startup"), 0);
    EXPECT_FALSE(LuaStack::runCallback(L, 0, "Startup"));
    EXPECT_EQ(lua_gettop(L), 1);
    ASSERT_EQ(errorLines(), 1u);
    EXPECT_EQ(logLines[0].rfind("[LUA ERROR] Startup: [string \"Startup\"]:1:", 0), 0u) << logLines[0];
    EXPECT_EQ(eval("traced"), "0");
    lua_settop(L, 0);
}

TEST_F(LuaCallbacks, MissingFunctionIsLoggedAndTheStackKept) {
    lua_pushinteger(L, 1);
    EXPECT_FALSE(LuaStack::runCallback(L, 3, "result"));
    EXPECT_EQ(lua_gettop(L), 1);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "[LUA ERROR] result: not a function");
    lua_settop(L, 0);
}

int reportAssertion(lua_State*) {
    CCASSERT(false, "bad callback");
    return 0;
}

// The owning stack counts the call, so an engine assertion inside the callback ends it with a Lua
// error instead of reaching the engine's own handling.
TEST_F(LuaCallbacks, EngineAssertionInsideACallbackIsALoggedLuaError) {
    lua("traced = 0; " + std::string(kCountingTraceback));
    lua_register(L, "report_assertion", reportAssertion);
    EXPECT_EQ(LuaStack::fromState(L), stack);
    EXPECT_FALSE(runChunk("report_assertion()"));
    EXPECT_EQ(eval("traced"), "1");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "[LUA ERROR] login result: traced: ASSERT FAILED ON LUA EXECUTE: bad callback");
}

TEST_F(LuaCallbacks, StateWithoutAStackUsesItsOwnTraceback) {
    lua_State* raw = luaL_newstate();
    luaL_openlibs(raw);
    EXPECT_EQ(LuaStack::fromState(raw), nullptr);
    ASSERT_EQ(luaL_dostring(raw, "traced = 0; function __G__TRACKBACK__(msg) traced = traced + 1; return msg end"), 0);
    // A coroutine's thread of the state finds the same globals.
    lua_State* thread = lua_newthread(raw);
    luaL_loadstring(thread, "error('raw', 0)");
    EXPECT_FALSE(LuaStack::runCallback(thread, 0, "raw state"));
    EXPECT_EQ(lua_gettop(thread), 0);
    lua_pop(raw, 1);
    lua_getglobal(raw, "traced");
    EXPECT_EQ(lua_tointeger(raw, -1), 1);
    lua_close(raw);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "[LUA ERROR] raw state: raw");
}

} // namespace
