// The script side of the view in a real window (Xvfb in CI): cc.utils.captureScreen reads the
// drawn frame back into a PNG and calls the script once; the view's touches in progress; the
// application's platform answers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/LayerColor.h"
#include "engine/platform/Application.h"
#include "engine/platform/Image.h"
#include "engine/platform/TouchInput.h"
#include "tests/bindings/lua_window.h"
#include "tests/kit/FrameStepper.h"

using namespace cocos2d;
using namespace rendertest;
using ::testing::EndsWith;

namespace {

class PlatformWindow : public LuaWindowTest {
protected:
    // Puts back the writable path that the capture test points at its temporary folder, before the
    // base fixture takes the window down.
    void TearDown() override {
        FileUtils::getInstance()->setWritablePath("");
        LuaWindowTest::TearDown();
    }

    // Reads a global as an integer. A nil global reads as 0, because lua_tonumber turns nil into
    // 0; -1 stays only when the chunk fails, and then a failure is recorded.
    int global(const char* name) {
        int value = -1;
        EXPECT_EQ(lua(std::string("return ") + name, &value), "");
        return value;
    }

    // Lua functions held by handler id.
    int functionCount() {
        // Counts the entries of the registry's toluafix_refid_function_mapping table, with a
        // missing table counted as 0.
        int count = -1;
        EXPECT_EQ(lua("local n = 0 for _ in pairs(debug.getregistry().toluafix_refid_function_mapping or {}) do "
                      "n = n + 1 end return n",
                      &count),
                  "");
        return count;
    }
};

// A minimal Application with no-op lifecycle hooks; the last test builds one before asking scripts
// for cc.Application:getInstance().
class PlainApp : public Application {
public:
    bool onLaunchFinished() override { return true; }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};

} // namespace

TEST_F(PlatformWindow, CaptureScreenWritesThePngAndCallsTheScriptOnce) {
    // A blue layer that fills the frame, and on top of it a red layer 50 by 40 at the origin.
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 50, 40));
    FileUtils::getInstance()->setWritablePath(files.path());
    const int functionsBefore = functionCount();
    ASSERT_EQ(lua("calls = 0\n"
                  "cc.utils:captureScreen(function(ok, file)\n"
                  "    calls = calls + 1\n"
                  "    captured, capturedFile = ok, file\n"
                  "end, 'lua-shot.png')"),
              "");
    // Registering the callback adds exactly one function held by handler id.
    EXPECT_EQ(functionCount(), functionsBefore + 1);
    EXPECT_TRUE(testkit::FrameStepper().stepUntil([this] { return global("calls") > 0; }));
    // The extra frames after the first call show that the callback is not called a second time.
    testkit::FrameStepper().step(3);
    EXPECT_EQ(global("calls"), 1);
    EXPECT_EQ(lua("assert(captured == true, 'not captured')\n"
                  "assert(capturedFile == '" +
                  files.path() + "lua-shot.png', capturedFile)"),
              "");
    // The handler goes once it has run.
    EXPECT_EQ(functionCount(), functionsBefore);

    Image image;
    ASSERT_TRUE(image.initWithImageFile(files.path() + "lua-shot.png"));
    ASSERT_EQ(image.getWidth(), int(kFrameWidth));
    ASSERT_EQ(image.getHeight(), int(kFrameHeight));
    const auto pixel = [&image](int x, int y) {
        // The data is RGBA, four bytes per pixel, row-major from the top row; pixel(10, 150)
        // starts at byte (150 * width + 10) * 4.
        const unsigned char* p = image.getData() + (size_t(y) * image.getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // Picture rows run from the top: the red layer is at the bottom left.
    EXPECT_TRUE(testkit::PixelReader::near(pixel(10, 150), kRed)) << pixel(10, 150);
    EXPECT_TRUE(testkit::PixelReader::near(pixel(100, 20), kBlue)) << pixel(100, 20);
}

TEST_F(PlatformWindow, AllTouchesAreTheTouchesInProgress) {
    const intptr_t ids[] = {3, 5};
    const float xs[] = {10, 20};
    const float ys[] = {30, 40};
    // Touches with ids 3 and 5 are fed straight to TouchInput for the view, bypassing the pointer.
    TouchInput::getInstance()->handleTouchesBegin(view, 2, ids, xs, ys);
    EXPECT_EQ(lua("local touches = cc.Director:getInstance():getOpenGLView():getAllTouches()\n"
                  "assert(#touches == 2, #touches)\n"
                  "assert(tolua.type(touches[1]) == 'cc.Touch' and touches[1]:getId() == 3)\n"
                  "assert(touches[2]:getId() == 5)"),
              "");
    // Ending both ids leaves no touch in progress, so the script gets an empty table, not nil.
    TouchInput::getInstance()->handleTouchesEnd(view, 2, ids, xs, ys);
    EXPECT_EQ(lua("local touches = cc.Director:getInstance():getOpenGLView():getAllTouches()\n"
                  "assert(type(touches) == 'table' and next(touches) == nil)"),
              "");
    EXPECT_THAT(lua("cc.Director:getInstance():getOpenGLView():getAllTouches(1)"),
                EndsWith(":1: cc.GLView:getAllTouches has wrong number of arguments: 1, was expecting 0 \n"));
}

TEST_F(PlatformWindow, TheApplicationIsNeverA64BitIOSDevice) {
    // Built on the stack for this test alone.
    PlainApp app;
    EXPECT_EQ(lua("local app = cc.Application:getInstance()\n"
                  "assert(tolua.type(app) == 'cc.Application')\n"
                  "assert(app:isIOS64bit() == false and app:is64BitIOSDevice() == false)"),
              "");
    // Like getAllTouches, isIOS64bit takes no arguments and rejects one.
    EXPECT_THAT(lua("cc.Application:getInstance():isIOS64bit(true)"),
                EndsWith(":1: cc.Application:isIOS64bit has wrong number of arguments: 1, was expecting 0 \n"));
}
