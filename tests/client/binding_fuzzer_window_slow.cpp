// The binding fuzzer (tests/bindings/fuzz/binding_fuzzer.lua) in a real window with a GL
// context (Xvfb in CI), the Lua host booted as the client's boot step boots it: the calls that
// draw, read the frame buffer or reach the "gl" table run against a real context.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "client/boot/BootModules.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/handlers/ScriptHandlerMgr.h"
#include "tests/engine/render_support.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/TestFiles.h"

namespace {

class BindingFuzzerWindow : public rendertest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // What the calls write stays in the test's own folder.
        setenv("XDG_DATA_HOME", (files.path() + "data").c_str(), 1);
        savedWritablePath = cocos2d::FileUtils::getInstance()->getWritablePath();
        cocos2d::FileUtils::getInstance()->createDirectory(files.path() + "writable/");
        cocos2d::FileUtils::getInstance()->setWritablePath(files.path() + "writable/");
        zant::prepareLuaHost();
        engine = cocos2d::LuaEngine::getInstance();
        cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(engine);
        L = engine->getStack()->getState();
        zant::registerBootModules(L);
        engine->getStack()->clearStack();
        lua_register(L, "stepFrame", [](lua_State*) {
            testkit::FrameStepper().step();
            return 0;
        });
    }

    void TearDown() override {
        if (engine) {
            cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine();
            cocos2d::ScriptHandlerMgr::destroyInstance();
            cocos2d::FileUtils::getInstance()->setWritablePath(savedWritablePath);
        }
        WindowTest::TearDown();
    }

    // Runs a chunk; its error text, or "" when it ran; `result` gets whether it returned true.
    std::string lua(const std::string& code, bool* result = nullptr) {
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_dostring(L, code.c_str()) != 0)
            error = lua_tostring(L, -1);
        else if (result)
            *result = lua_toboolean(L, top + 1) != 0;
        lua_settop(L, top);
        return error;
    }

    cocos2d::LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
    std::string savedWritablePath;
};

TEST_F(BindingFuzzerWindow, HostileCallsFromTheRunningSceneLeaveTheClientDrawing) {
    ASSERT_EQ(lua("binding_fuzzer = dofile('" ZANT_SOURCE_DIR "/tests/bindings/fuzz/binding_fuzzer.lua') "
                  "fuzzer = binding_fuzzer.new({ calls = 60000, seconds = 30 })"),
              "");
    // Each frame is drawn into the window; the calls run inside it, in the host node's handlers.
    const testkit::FrameStepper stepper;
    bool finished = false;
    while (!finished) {
        ASSERT_EQ(lua("fuzzer:frame(stepFrame)"), "");
        ASSERT_EQ(lua("return fuzzer:finished()", &finished), "");
    }
    ASSERT_EQ(lua("fuzzer:report() assert(fuzzer.calls > 0, 'no call was made')"), "");
    // A fresh scene still draws. The GL errors the "gl" calls raised are still pending, and the
    // read back of the frame would take them for its own.
    ASSERT_EQ(lua("for _ = 1, 64 do if gl.getError() == 0 then break end end "
                  "local engine = binding_fuzzer.engine "
                  "engine.replaceScene(engine.director(), engine.createScene(cc.Scene))"),
              "");
    stepper.step(2);
    EXPECT_TRUE(pixels.captureFrame());
}

} // namespace
