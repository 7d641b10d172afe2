// Script handlers reached by the pointer of a real window (Xvfb in CI): X server, the window's
// event poll, the view's touches, the engine's listeners, the bindings. Menus activate the item a
// click ends on and claim their touches; a layer with a fixed touch priority hears again when it
// is shown again.

#include <gtest/gtest.h>

#include <string>

#include "tests/bindings/lua_window.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/PrivateDisplay.h"
#include "tests/kit/WindowPointer.h"

using namespace cocos2d;

namespace {

// The pointer moves over this program's window only.
ZANT_PRIVATE_DISPLAY();

// Two 40 x 30 items, "a" at (20, 20) and "b" at (120, 20), in a menu at the origin, over a layer
// that hears (and claims) every touch that reaches it. Each hearing is counted by name.
const char* const kMenuScene = R"(
heard = setmetatable({}, { __index = function() return 0 end })
local function count(name) heard[name] = heard[name] + 1 end
local scene = cc.Director:getInstance():getRunningScene()
behind = cc.Layer:create()
behind:registerScriptTouchHandler(function(phase)
    count("behind " .. phase)
    return true
end)
behind:setTouchEnabled(true)
scene:addChild(behind)
local function item(tag, x)
    local node = cc.MenuItem:create()
    node:setContentSize(40, 30)
    node:setPosition(x, 20)
    node:setTag(tag)
    node:registerScriptTapHandler(function(t, sender)
        assert(sender == node)
        count("tap " .. t)
    end)
    return node
end
a, b = item(1, 20), item(2, 120)
menu = cc.Menu:create(a, b)
scene:addChild(menu)
)";

class InputWindow : public LuaWindowTest {
protected:
    void SetUp() override {
        LuaWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(pointer.isReady()) << "no XTest extension on the display";
        // The frames that show the window attach its mouse to the view.
        testkit::FrameStepper().step(2);
    }

    // The count of hearings by that name.
    int heard(const std::string& name) {
        int count = -1;
        EXPECT_EQ(lua("return heard['" + name + "']", &count), "");
        return count;
    }

    bool isTrue(const std::string& expression) {
        int value = 0;
        EXPECT_EQ(lua("return (" + expression + ") and 1 or 0", &value), "");
        return value == 1;
    }

    // Steps frames until the condition holds (bounded).
    static bool waitFor(const std::function<bool()>& condition) { return testkit::FrameStepper().stepUntil(condition); }

    // Clicks there and waits until the layer behind or the tap handler named heard the click's end.
    bool clickHeardBy(const Vec2& point, const std::string& name) {
        const int before = heard(name);
        pointer.click(point);
        return waitFor([&] { return heard(name) > before; });
    }

    testkit::WindowPointer pointer;
};

} // namespace

TEST_F(InputWindow, AClickOnAMenuItemReachesItsTapHandlerAndNothingBehind) {
    ASSERT_EQ(lua(kMenuScene), "");
    ASSERT_TRUE(clickHeardBy(Vec2(30, 35), "tap 1"));
    EXPECT_EQ(heard("tap 2"), 0);
    EXPECT_EQ(heard("behind began"), 0) << "the menu claims and swallows the touch";
    ASSERT_TRUE(clickHeardBy(Vec2(150, 40), "tap 2"));
    EXPECT_EQ(heard("tap 1"), 1);

    // Beside the items the menu takes nothing: the layer behind hears the click.
    ASSERT_TRUE(clickHeardBy(Vec2(90, 100), "behind ended"));
    EXPECT_EQ(heard("tap 1") + heard("tap 2"), 2);
}

TEST_F(InputWindow, TheItemUnderTheTouchIsShownPressedAndOnlyItIsActivated) {
    ASSERT_EQ(lua(kMenuScene), "");
    pointer.press(Vec2(30, 35));
    ASSERT_TRUE(waitFor([&] { return isTrue("a:isSelected()"); }));
    pointer.moveTo(Vec2(130, 35));
    ASSERT_TRUE(waitFor([&] { return isTrue("b:isSelected() and not a:isSelected()"); }));
    pointer.moveTo(Vec2(90, 100));
    ASSERT_TRUE(waitFor([&] { return isTrue("not b:isSelected()"); }));
    pointer.release();
    ASSERT_TRUE(waitFor([] { return TouchInput::getInstance()->getAllTouches().empty(); }));
    EXPECT_EQ(heard("tap 1") + heard("tap 2"), 0) << "the touch ended on no item";
    EXPECT_EQ(heard("behind began"), 0);

    pointer.press(Vec2(30, 35));
    ASSERT_TRUE(waitFor([&] { return isTrue("a:isSelected()"); }));
    pointer.moveTo(Vec2(130, 35));
    ASSERT_TRUE(waitFor([&] { return isTrue("b:isSelected()"); }));
    pointer.release();
    ASSERT_TRUE(waitFor([&] { return heard("tap 2") == 1; }));
    EXPECT_EQ(heard("tap 1"), 0);
    EXPECT_TRUE(isTrue("not a:isSelected() and not b:isSelected()"));
}

// Each case makes the menu or item "a" unable to take touches: a click on "a" reaches the layer
// behind and no tap handler.
TEST_F(InputWindow, ADisabledOrHiddenMenuOrItemTakesNoTouch) {
    const char* const cases[] = {
        "a:setEnabled(false)",
        "a:setVisible(false)",
        "menu:setEnabled(false)",
        "menu:setVisible(false)",
    };
    for (const char* change : cases) {
        SCOPED_TRACE(change);
        ASSERT_EQ(lua(kMenuScene), "");
        ASSERT_EQ(lua(change), "");
        ASSERT_TRUE(clickHeardBy(Vec2(30, 35), "behind ended"));
        EXPECT_EQ(heard("tap 1"), 0);
        ASSERT_EQ(lua("menu:removeFromParent() behind:removeFromParent()"), "");
    }
}

// A modal dialog's layer (priority -128, swallowing) is taken off the stage and shown again: it
// hears the clicks while shown, the layer behind hears them while it is not.
TEST_F(InputWindow, AFixedPriorityLayerHearsAgainWhenItIsShownAgain) {
    ASSERT_EQ(lua(kMenuScene), "");
    ASSERT_EQ(lua("dialog = cc.Layer:create()\n"
                  "dialog:retain()\n"
                  "dialog:registerScriptTouchHandler(function(phase)\n"
                  "    heard['dialog ' .. phase] = heard['dialog ' .. phase] + 1\n"
                  "    return true\n"
                  "end, false, -128, true)\n"
                  "dialog:setTouchEnabled(true)\n"
                  "cc.Director:getInstance():getRunningScene():addChild(dialog)"),
              "");
    ASSERT_TRUE(clickHeardBy(Vec2(30, 35), "dialog ended"));
    EXPECT_EQ(heard("tap 1"), 0) << "the dialog comes before the menu";

    ASSERT_EQ(lua("dialog:removeFromParent()"), "");
    ASSERT_TRUE(clickHeardBy(Vec2(90, 100), "behind ended"));
    EXPECT_EQ(heard("dialog began"), 1);

    ASSERT_EQ(lua("cc.Director:getInstance():getRunningScene():addChild(dialog)"), "");
    EXPECT_TRUE(isTrue("dialog:isTouchEnabled()"));
    ASSERT_TRUE(clickHeardBy(Vec2(90, 100), "dialog ended"));
    EXPECT_EQ(heard("behind began"), 1);
    ASSERT_EQ(lua("dialog:release()"), "");
}
