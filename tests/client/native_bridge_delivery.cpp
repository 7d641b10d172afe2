// Deliveries of later results: once, on the main state of the bridge even when the service was
// started from a coroutine that has finished since, never after that state is closed; the
// bridge's registration leaves the Lua stack balanced and survives a failing start-up script.

#include "client/services/LuaResultDelivery.h"
#include "client/services/NativeBridge.h"

#include <lua.hpp>

#include "tests/client/ServiceTestEnvironment.h"
#include "tests/kit/LogCapture.h"

using namespace zant;

namespace {

int keptRef = kNoLuaCallback;

// keep(args): keeps element 1 of args the way a login flow does, for a later delivery.
int keep(lua_State* L) {
    keptRef = refCallbackArg(L, 1);
    return 0;
}

class Delivery : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        registerNativeBridge(L);
        lua_register(L, "keep", keep);
        keptRef = kNoLuaCallback;
    }
    void TearDown() override {
        if (L)
            lua_close(L);
        ServiceTest::TearDown();
    }

    void run(const char* code) { ASSERT_EQ(0, luaL_dostring(L, code)) << lua_tostring(L, -1); }
    std::string global(const char* name) {
        lua_getglobal(L, name);
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not a string)";
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
};

TEST_F(Delivery, RegistrationIsBalancedAndInstallsTheGlobals) {
    const int top = lua_gettop(L);
    registerNativeBridge(L);
    EXPECT_EQ(top, lua_gettop(L));
    for (const char* name : {"zant_native", "zant_secure_protect", "zant_secure_unprotect"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_iscfunction(L, -1)) << name;
        lua_pop(L, 1);
    }
    EXPECT_EQ(L, bridgeLuaState());
    registerNativeBridge(nullptr);
    EXPECT_EQ(L, bridgeLuaState());
}

TEST_F(Delivery, ResultFromAFinishedCoroutineReachesTheMainState) {
    run(R"(
        local co = coroutine.create(function()
            zant_native("PlatformVastel", "contactUs", {})
            keep({ function(result) delivered = result; deliveredOn = coroutine.running() end })
        end)
        assert(coroutine.resume(co))
        assert(coroutine.status(co) == "dead")
        co = nil
        collectgarbage("collect")
    )");
    ASSERT_NE(kNoLuaCallback, keptRef);
    EXPECT_EQ(L, bridgeLuaState());
    deliverLuaResult(keptRef, "success|1|s|t|1");
    EXPECT_EQ("success|1|s|t|1", global("delivered"));
    run("assert(deliveredOn == nil, 'ran inside a coroutine')");
}

TEST_F(Delivery, CalledOnceThenReleased) {
    run("count = 0; keep({ function(result) count = count + 1 end })");
    const int ref = keptRef;
    deliverLuaResult(ref, "faild");
    deliverLuaResult(ref, "faild"); // the reference is gone: nothing happens
    run("assert(count == 1, count)");
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    EXPECT_FALSE(lua_isfunction(L, -1));
    lua_pop(L, 1);
}

// The error reaches the scripts' traceback once and is logged once; the reference is released.
TEST_F(Delivery, FailingCallbackIsTracedLoggedOnceAndStackStaysBalanced) {
    run("traced = 0; function __G__TRACKBACK__(msg) traced = traced + 1; return msg end");
    run("keep({ function(result) error('broken callback: ' .. result, 0) end })");
    const int ref = keptRef;
    const int top = lua_gettop(L);
    testkit::LogCapture log;
    deliverLuaResult(ref, "faild");
    EXPECT_EQ(top, lua_gettop(L));
    deliverLuaResult(ref, "faild"); // released: nothing runs, nothing is logged
    deliverLuaResult(kNoLuaCallback, "faild");
    EXPECT_EQ(top, lua_gettop(L));
    run("assert(traced == 1, traced)");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "[LUA ERROR] native service result callback: broken callback: faild");
}

TEST_F(Delivery, ClosedStateIsForgotten) {
    run("keep({ function() end })");
    lua_close(L);
    L = nullptr;
    EXPECT_EQ(nullptr, bridgeLuaState());
    deliverLuaResult(keptRef, "faild"); // must not touch the closed state
}

TEST_F(Delivery, ZantNativeAnswersOneValueWithAnyArguments) {
    run(R"(
        assert(select("#", zant_native()) == 1)
        assert(select("#", zant_native("PlatformVastel", "contactUs", {}, "extra", "more")) == 1)
        assert(zant_native("PlatformVastel", "contactUs", {}, "extra") == true)
    )");
}

TEST_F(Delivery, FailingStartupScriptKeepsTheGlobals) {
    lua_close(L);
    L = luaL_newstate();
    luaL_openlibs(L);
    // A "cc" whose UserDefault cannot even be looked up makes the start-up script fail.
    run("cc = setmetatable({}, { __index = function() error('no engine here', 0) end })");
    const int top = lua_gettop(L);
    testkit::LogCapture log;
    registerNativeBridge(L);
    EXPECT_EQ(top, lua_gettop(L));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[LUA ERROR] SecureStorageScript: no engine here"});
    run("assert(type(zant_native) == 'function' and type(zant_secure_unprotect) == 'function')");
}

} // namespace
