// The application delegate: launching leads through the update (none here: no gateway file) to
// the boot step, which installs the script modules and services in a fixed order, runs
// "src/main.lua" with the collector stopped and collects fully about 2 s later; the window's
// background and foreground reach the game's scripts only once they are booted.

#include "client/boot/AppDelegate.h"
#include "client/boot/BootText.h"
#include "client/update-scene/AutoUpdate.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "lua-host/LuaEngine.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {

// The whole trace is compared with this list, so any stage added to or moved in the boot must be
// added or moved here too. The collector is stopped just before "src/main.lua" and restarted just
// after it. The last entry must equal AppDelegate::kGcAfterBootKey, because booted() treats that
// stage as the end of the boot.
const std::vector<std::string> kBootOrder = {
    "open_cocosdenshion_module",
    "open_network_module",
    "open_cocosbuilder_module",
    "open_cocostudio_module",
    "open_ui_module",
    "open_extension_module",
    "open_spine_module",
    "open_3d_module",
    "open_audioengine_module",
    "open_physics3d_module",
    "open_navmesh_module",
    "openPbModule",
    "setScriptKeyAndSign",
    "registerPayWebView",
    "registerNativeBridge",
    "installTextInputHooks",
    "lua_gc stop",
    "src/main.lua",
    "lua_gc restart",
    "ZANT_lua_gc_after_boot",
};

// Allocates garbage and remembers whether the heap ever shrank while it did.
const char* const kGarbageLoop = R"(
local last, shrank = collectgarbage("count"), false
for i = 1, 200000 do
    local garbage = { i, tostring(i) }
    local now = collectgarbage("count")
    if now < last then shrank = true end
    last = now
end
)";

// Each test gets its own temporary folder holding the data home, the writable path and the single
// game search path. The boot hook appends each stage name to trace.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data home is pointed into the temporary folder before the delegate exists, so
        // whatever the boot stores under it stays inside the test.
        setenv("XDG_DATA_HOME", (folder.path() + "data").c_str(), 1);
        testkit::FrameStepper::resetDirector();
        FileUtils* files = FileUtils::getInstance();
        files->createDirectory(folder.path() + "writable/");
        files->setWritablePath(folder.path() + "writable/");
        files->setSearchPaths({folder.path() + "game/"});
        // The hook is static and captures this, so TearDown must clear it before the fixture dies.
        // Otherwise a later boot would write into a freed vector.
        AppDelegate::setBootTrace([this](const char* stage) { trace.push_back(stage); });
        app.reset(new AppDelegate());
    }
    // Teardown runs in this order: the hook is cleared, the delegate is destroyed, then the
    // updater singleton and the script engine are removed. This lets the next test assert that no
    // engine exists before its own boot.
    void TearDown() override {
        AppDelegate::setBootTrace(nullptr);
        app.reset();
        zant::AutoUpdate::destroyInstance();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        testkit::FrameStepper::resetDirector();
        FileUtils* files = FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
    }

    void writeMain(const std::string& source) {
        // The game folder is the only search path, so "src/main.lua" resolves to the file written
        // here.
        FileUtils::getInstance()->createDirectory(folder.path() + "game/src/");
        testkit::writeFileAtomically(folder.path() + "game/src/main.lua", source);
    }
    // Launches and steps frames until the boot step has run.
    void launchAndBoot() {
        // A fatal assertion inside a helper returns only from the helper, so a failed launch here
        // does not by itself stop the calling test.
        ASSERT_TRUE(app->onLaunchFinished());
        ASSERT_TRUE(testkit::FrameStepper().stepUntil([this] { return booted(); }, std::chrono::seconds(10)));
    }
    // Goes false again once "lua_gc collect" is appended, but stepUntil has already stopped by
    // then.
    bool booted() const { return !trace.empty() && trace.back() == AppDelegate::kGcAfterBootKey; }

    // The state is looked up on each call, so after the engine is replaced this returns the new
    // state.
    static lua_State* state() { return LuaEngine::getInstance()->getStack()->getState(); }
    // runString returns -1 on failure.
    static void run(const std::string& source) { ASSERT_NE(LuaEngine::getInstance()->runString(source.c_str()), -1); }
    static std::string global(const char* name) {
        lua_State* L = state();
        lua_getglobal(L, name);
        const char* text = lua_tostring(L, -1);
        // Strings and numbers come back as text and booleans as "true" or "false"; anything else
        // reads as "nil".
        std::string value = text ? text : (lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false") : "nil");
        // The value is popped so the stack stays empty, which several tests check with lua_gettop.
        lua_pop(L, 1);
        return value;
    }
    static double heapKilobytes() {
        // Whole kilobytes plus the byte remainder. For example, 123 KB and 512 B give 123.5.
        return lua_gc(state(), LUA_GCCOUNT, 0) + lua_gc(state(), LUA_GCCOUNTB, 0) / 1024.0;
    }
    bool collectionScheduled() const {
        return Director::getInstance()->getScheduler()->isScheduled(AppDelegate::kGcAfterBootKey, app.get());
    }

    testkit::TempFolder folder{"zant-boot"};
    testkit::LogCapture log;
    std::vector<std::string> trace;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(AppDelegateTest, BootInstallsEverythingInOrderBeforeTheEntryScript) {
    writeMain("seen = type(zant_native) .. ' ' .. type(pb) .. ' ' .. type(cc.WebSocket) .. ' '"
              " .. type(cc.XMLHttpRequest) .. ' ' .. type(zant_secure_protect)");
    // There is no gateway file, so the update is skipped, as the logged line confirms.
    EXPECT_TRUE(app->onLaunchFinished());
    EXPECT_TRUE(log.contains("==write path==\n" + folder.path() + "writable/\n"));
    EXPECT_TRUE(log.contains("no gateway file. skip update."));
    // The completion runs on a later frame, never inside the launch.
    EXPECT_TRUE(trace.empty());
    // Launching alone installs no script engine; the boot step installs it on a later frame.
    EXPECT_EQ(ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);

    ASSERT_TRUE(testkit::FrameStepper().stepUntil([this] { return booted(); }, std::chrono::seconds(10)));
    EXPECT_EQ(trace, kBootOrder);
    EXPECT_EQ(ScriptEngineManager::getInstance()->getScriptEngine(), LuaEngine::getInstance());
    // Every global the entry script probes already exists when it runs, with the listed types.
    EXPECT_EQ(global("seen"), "function table table table function");
    EXPECT_EQ(lua_gettop(state()), 0);
    // 1.0 / 60 is the animation interval for 60 frames per second.
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
}

TEST_F(AppDelegateTest, EntryScriptRunsWithoutCollectionAndAFullCollectionFollowsTwoSecondsLater) {
    writeMain(std::string(kGarbageLoop) + "main_heap_shrank = shrank");
    launchAndBoot();
    // The heap never shrank during the loop, so no collection ran while the entry script executed.
    EXPECT_EQ(global("main_heap_shrank"), "false");

    const double afterBoot = heapKilobytes();
    EXPECT_TRUE(collectionScheduled());
    // Each step advances 0.1 s, so 18 steps come to 1.8 s, which is still before the delayed
    // collection.
    testkit::FrameStepper stepper(0.1f);
    stepper.step(18); // 1.8 s
    EXPECT_TRUE(collectionScheduled());
    // Staying above 90 % of the boot level shows that the full collection has not happened yet.
    EXPECT_GT(heapKilobytes(), afterBoot * 0.9);
    stepper.step(4); // 2.2 s
    EXPECT_FALSE(collectionScheduled());
    EXPECT_EQ(trace.back(), "lua_gc collect");
    // The one-shot collection has run and unscheduled itself. The heap falling below a quarter
    // shows that the loop's garbage was freed.
    EXPECT_LT(heapKilobytes(), afterBoot / 4);
}

TEST_F(AppDelegateTest, CollectionResumesRightAfterTheEntryScript) {
    writeMain(std::string(kGarbageLoop) + "main_heap_shrank = shrank");
    launchAndBoot();
    EXPECT_EQ(global("main_heap_shrank"), "false");
    // The same loop run after the boot sees the heap shrink, so the collector runs again as soon
    // as the entry script returns.
    run(std::string(kGarbageLoop) + "after_heap_shrank = shrank");
    EXPECT_EQ(global("after_heap_shrank"), "true");
}

TEST_F(AppDelegateTest, AFailingEntryScriptStillRestartsTheCollector) {
    writeMain("error('the game is broken')");
    launchAndBoot();
    // The script error does not cut the sequence short: the restart and the delayed-collection
    // stage are still recorded.
    EXPECT_EQ(trace, kBootOrder);
    run(std::string(kGarbageLoop) + "after_heap_shrank = shrank");
    EXPECT_EQ(global("after_heap_shrank"), "true");
}

TEST_F(AppDelegateTest, DelayedCollectionLeavesAReplacedStateAlone) {
    writeMain("");
    launchAndBoot();
    lua_State* booted = state();
    // Removing the engine frees the booted state. The new state could then reuse its address and
    // be mistaken for it.
    ScriptEngineManager::getInstance()->removeScriptEngine();
    // Holds the freed state's memory, so that the new engine's state lives elsewhere.
    lua_State* placeholder = luaL_newstate();
    ScriptEngineManager::getInstance()->setScriptEngine(LuaEngine::getInstance());
    // If the address was reused anyway, the two states cannot be told apart, so the test skips.
    if (state() == booted) {
        lua_close(placeholder);
        GTEST_SKIP() << "the new Lua state took the old one's address";
    }
    // 25 steps of 0.1 s come to 2.5 s, which is past the delay.
    testkit::FrameStepper(0.1f).step(25);
    lua_close(placeholder);
    EXPECT_FALSE(collectionScheduled());
    // No "lua_gc collect" was recorded, so the delayed collection did nothing to a state other
    // than the one it was scheduled for.
    EXPECT_EQ(trace.back(), AppDelegate::kGcAfterBootKey);
}

int directorAnimating(lua_State* L) {
    // Lets the script handlers report whether the director animates at the moment they are called.
    lua_pushboolean(L, Director::getInstance()->isAnimating());
    return 1;
}

TEST_F(AppDelegateTest, BackgroundAndForegroundReachTheScriptsOnlyAfterTheBoot) {
    writeMain(
        "calls = ''\n"
        "function applicationOnDeactive() calls = calls .. 'deactive:' .. tostring(director_animating()) .. ' ' end\n"
        "function applicationOnActive() calls = calls .. 'active:' .. tostring(director_animating()) .. ' ' end\n");
    // Before the boot: the animation only.
    app->onEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);
    app->onEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());

    launchAndBoot();
    // Registered only after the boot, because the state exists only from then on.
    lua_register(state(), "director_animating", directorAnimating);
    app->onEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    app->onEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    // The scripts hear of the background while the game still animates, and of the foreground
    // once it animates again.
    EXPECT_EQ(global("calls"), "deactive:true active:true ");
    EXPECT_EQ(lua_gettop(state()), 0);
}

// Without handler globals, the lookups leave nothing behind: the animation still toggles and the
// stack is empty.
TEST_F(AppDelegateTest, BackgroundWithoutScriptHandlersOnlyStopsTheAnimation) {
    writeMain("");
    launchAndBoot();
    app->onEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    app->onEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(AppDelegateTest, GlContextAttributes) {
    // Every attribute is preset to 1, so the check proves that setup overwrote each one.
    GLView::setGLContextAttrs(GLContextAttrs{1, 1, 1, 1, 1, 1});
    app->setupGLContextAttributes();
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
                                attrs.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

// Scrambling is its own inverse; the stored form is what the build keeps.
std::string scrambled(const std::string& plain, const uintptr_t* mask) {
    std::string text = plain;
    // Descrambles a copy in place. Since the operation is its own inverse, this yields the stored
    // form.
    descrambleBootText(text.data(), mask);
    return text;
}

TEST(BootText, DescramblingUndoesTheScrambling) {
    const uintptr_t* mask = bootTextMask();
    for (const std::string plain : {"0123456789abcdef", "ZANTv1", "k"}) {
        std::string text = scrambled(plain, mask);
        // The scrambled text must differ from the plain text, or the round trip below would prove
        // nothing.
        EXPECT_NE(text, plain);
        descrambleBootText(text.data(), mask);
        EXPECT_EQ(text, plain);
    }
}

TEST(BootText, OnlyTheLowByteOfEachMaskEntryCounts) {
    const uintptr_t plainMask[5] = {0x11, 0x22, 0x33, 0x44, 0x55};
    // These entries differ from plainMask only above the low byte, so the results must match.
    const uintptr_t wideMask[5] = {0x7f0011, 0x1f0022, 0x100033, 0xab0044, 0xff0055};
    EXPECT_EQ(scrambled("secret key!", plainMask), scrambled("secret key!", wideMask));
    // Position i takes entry i mod 5: byte 5 uses entry 0 again.
    const std::string text = scrambled("AAAAAA", plainMask);
    EXPECT_EQ(static_cast<unsigned char>(text[5]), static_cast<unsigned char>(~'A' ^ 0x11));
}

// The length is measured before the first change: a byte that becomes zero does not stop the
// descrambling of the rest, it only ends the text for whoever reads it as a C string.
TEST(BootText, AByteThatBecomesZeroEndsTheText) {
    const uintptr_t mask[5] = {0x11, 0x22, 0x33, 0x44, 0x55};
    // The second byte is ~0x22; its complement is 0x22, and XOR with mask entry 1 (0x22) gives 0.
    char text[] = {'a', char(~0x22 & 0xff), 'c', 0};
    descrambleBootText(text, mask);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), static_cast<unsigned char>(~'a' ^ 0x11));
    EXPECT_EQ(text[1], 0);
    EXPECT_EQ(static_cast<unsigned char>(text[2]), static_cast<unsigned char>(~'c' ^ 0x33));
    // Byte 2 was still descrambled, but strlen stops at the new zero.
    EXPECT_EQ(std::strlen(text), 1u);
}

} // namespace
