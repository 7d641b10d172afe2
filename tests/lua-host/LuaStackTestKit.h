#pragma once

// Shared fixture of the Lua stack, loading and engine-bridge tests: a fresh LuaEngine installed
// as the script engine for each test, the engine log captured, and helpers to run Lua text and
// to turn Lua functions into handler ids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lauxlib.h>
#include <lua.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStack.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "lua-host/tolua/tolua_fix.h"
#include "tests/lua-host/GeneratedRegistrars.h"

namespace luastacktest {

class LuaHostTest : public ::testing::Test {
public:
    void SetUp() override {
        installGeneratedRegistrars();
        engine = cocos2d::LuaEngine::getInstance();
        cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        stack = engine->getStack();
        L = stack->getState();
        previousSink = cocos2d::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine();
        cocos2d::ScriptHandlerMgr::destroyInstance();
        cocos2d::setLogSink(previousSink);
    }

    // Runs Lua text directly (not through the stack), failing the test on a Lua error.
    void lua(const std::string& code) {
        const int top = lua_gettop(L);
        if (luaL_dostring(L, code.c_str()) != 0) {
            ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1);
        }
        lua_settop(L, top);
    }

    // The value of a Lua expression as a string (tostring), for checks.
    std::string eval(const std::string& expression) {
        const int top = lua_gettop(L);
        std::string result;
        if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) == 0) {
            result = lua_tostring(L, -1);
        } else {
            ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1);
        }
        lua_settop(L, top);
        return result;
    }

    // The error text of a Lua statement that must fail ("(no error)" when it runs); the stack is left
    // as it was.
    std::string error(const std::string& code) {
        const int top = lua_gettop(L);
        std::string message = "(no error)";
        if (luaL_dostring(L, code.c_str()) != 0)
            message = lua_tostring(L, -1);
        lua_settop(L, top);
        return message;
    }

    // A handler id for the function that the Lua expression yields.
    int handler(const std::string& functionExpression) {
        const int top = lua_gettop(L);
        int id = 0;
        if (luaL_dostring(L, ("return " + functionExpression).c_str()) == 0) {
            id = toluafix_register_function(L, lua_gettop(L));
        } else {
            ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1);
        }
        lua_settop(L, top);
        return id;
    }

    cocos2d::LuaEngine* engine = nullptr;
    cocos2d::LuaStack* stack = nullptr;
    lua_State* L = nullptr;
    std::vector<std::string> logLines;
    cocos2d::LogSink previousSink;
};

} // namespace luastacktest
