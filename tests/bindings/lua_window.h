#pragma once

// A real window (Xvfb in CI) with the Lua host booted as the client boots it, for binding tests
// that need a GL context or the view; taken down again after each test.

#include <string>

#include <lua.hpp>

#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "manual/LuaModules.h"
#include "tests/engine/render_support.h"

class LuaWindowTest : public rendertest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        install_lua_state_registrars();
        engine = cocos2d::LuaEngine::getInstance();
        cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getStack()->getState();
        engine->getStack()->clearStack();
    }

    void TearDown() override {
        if (engine) {
            lua("collectgarbage('collect')");
            cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine();
            cocos2d::ScriptHandlerMgr::destroyInstance();
        }
        WindowTest::TearDown();
    }

    // Runs a chunk; its error text, or "" when it ran. `result` gets its first result as an
    // integer. The stack is left as it was.
    std::string lua(const std::string& code, int* result = nullptr) {
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_dostring(L, code.c_str()) != 0)
            error = lua_tostring(L, -1);
        else if (result && lua_gettop(L) > top)
            *result = static_cast<int>(lua_tonumber(L, top + 1));
        lua_settop(L, top);
        return error;
    }

    cocos2d::LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
};
