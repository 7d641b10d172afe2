// Design resolution policies on a headless view: the frame-to-design mapping is pure arithmetic
// and must match what the drawing code and the scripts assume.

#include "engine/platform/GLViewImpl.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace cocos2d;

namespace {

// Each test gets a fresh headless 960x640 view with a content scale of 1.0. With that frame, any
// test that never sets a design resolution starts with the design equal to the frame.
class HeadlessView : public ::testing::Test {
protected:
    void SetUp() override {
        // This is set before createWithRect. With it, the view comes up without a window or GL,
        // which HeadlessHasNoWindowAndNoGL checks.
        setenv("ZANT_HEADLESS", "1", 1);
        view = GLViewImpl::createWithRect("design", Rect(0, 0, 960, 640), 1.0f);
        // If creation fails, the test stops here and view stays null, so TearDown skips end() and
        // release().
        ASSERT_NE(view, nullptr);
        // This balances the release() in TearDown, keeping the view alive for the whole test.
        view->retain();
    }
    // The view is ended before it is released. The variable is then cleared so that tests outside
    // this fixture create windowed views.
    void TearDown() override {
        if (view) {
            view->end();
            view->release();
        }
        unsetenv("ZANT_HEADLESS");
    }
    GLViewImpl* view = nullptr;
};

// Each row pairs one frame, design and policy with every value the view should report afterwards.
// visible and origin are in design units, while viewport is in frame pixels.
struct PolicyCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Size designAfter; // FIXED_WIDTH/HEIGHT adjust one side
    Size visible;
    Vec2 origin;
    Rect viewport;
};

// Each row sets the frame and then the design, so no row's result depends on the row before it.
const PolicyCase policyCases[] = {
    {"exact fit, same aspect",
     {960, 640},
     {480, 320},
     ResolutionPolicy::EXACT_FIT,
     2,
     2,
     {480, 320},
     {480, 320},
     {0, 0},
     {0, 0, 960, 640}},
    {"exact fit stretches",
     {1000, 640},
     {480, 320},
     ResolutionPolicy::EXACT_FIT,
     2.08333f,
     2,
     {480, 320},
     {480, 320},
     {0, 0},
     {0, 0, 1000, 640}},
    {"exact fit, unequal scales",
     {960, 640},
     {480, 640},
     ResolutionPolicy::EXACT_FIT,
     2,
     1,
     {480, 640},
     {480, 640},
     {0, 0},
     {0, 0, 960, 640}},
    // The update scene's portrait design in a landscape frame: width fills, height is cut.
    {"no border cuts height",
     {960, 640},
     {750, 1334},
     ResolutionPolicy::NO_BORDER,
     1.28f,
     1.28f,
     {750, 1334},
     {750, 500},
     {0, 417},
     {0, -533.76f, 960, 1707.52f}},
    {"no border cuts width",
     {960, 640},
     {480, 160},
     ResolutionPolicy::NO_BORDER,
     4,
     4,
     {480, 160},
     {240, 160},
     {120, 0},
     {-480, 0, 1920, 640}},
    {"show all, side bars",
     {960, 640},
     {480, 480},
     ResolutionPolicy::SHOW_ALL,
     1.33333f,
     1.33333f,
     {480, 480},
     {480, 480},
     {0, 0},
     {160, 0, 640, 640}},
    {"show all, top bars",
     {960, 640},
     {960, 320},
     ResolutionPolicy::SHOW_ALL,
     1,
     1,
     {960, 320},
     {960, 320},
     {0, 0},
     {0, 160, 960, 320}},
    {"fixed height widens design",
     {960, 640},
     {640, 480},
     ResolutionPolicy::FIXED_HEIGHT,
     1.33333f,
     1.33333f,
     {720, 480},
     {720, 480},
     {0, 0},
     {0, 0, 960, 640}},
    // Odd widths round the design width up, so the design area may overhang by half a pixel.
    {"fixed height rounds up",
     {1001, 640},
     {480, 320},
     ResolutionPolicy::FIXED_HEIGHT,
     2,
     2,
     {501, 320},
     {501, 320},
     {0, 0},
     {-0.5f, 0, 1002, 640}},
    {"fixed width heightens design",
     {960, 640},
     {480, 480},
     ResolutionPolicy::FIXED_WIDTH,
     2,
     2,
     {480, 320},
     {480, 320},
     {0, 0},
     {0, 0, 960, 640}},
    {"fixed width, portrait frame",
     {640, 960},
     {320, 320},
     ResolutionPolicy::FIXED_WIDTH,
     2,
     2,
     {320, 480},
     {320, 480},
     {0, 0},
     {0, 0, 640, 960}},
};

// Entries such as 1.33333 and 2.08333 are rounded, so every comparison allows this much slack.
const float tolerance = 0.01f;

} // namespace

// This checks the table against the view. For example, in the NO_BORDER portrait row the scale is
// max(960/750, 640/1334) = 1.28. That gives a visible height of 640/1.28 = 500 and an origin of
// (1334-500)/2 = 417. The viewport height is 1334*1.28 = 1707.52, centred at (640-1707.52)/2 =
// -533.76.
TEST_F(HeadlessView, PolicyTable) {
    for (const PolicyCase& c : policyCases) {
        // A failed expectation names the row it came from.
        SCOPED_TRACE(c.name);
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_NEAR(view->getScaleX(), c.scaleX, tolerance);
        EXPECT_NEAR(view->getScaleY(), c.scaleY, tolerance);
        EXPECT_NEAR(view->getDesignResolutionSize().width, c.designAfter.width, tolerance);
        EXPECT_NEAR(view->getDesignResolutionSize().height, c.designAfter.height, tolerance);
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, tolerance);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, tolerance);
        EXPECT_NEAR(view->getVisibleOrigin().x, c.origin.x, tolerance);
        EXPECT_NEAR(view->getVisibleOrigin().y, c.origin.y, tolerance);
        // For SHOW_ALL with a 480x480 design, the scale is min(2, 1.333) = 1.333. That makes a
        // 640x640 viewport with side bars of (960-640)/2 = 160 pixels.
        const Rect& vp = view->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, tolerance);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, tolerance);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, tolerance);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, tolerance);
    }
}

// Until a design resolution is chosen, the design tracks every frame change and the scale stays at
// 1.
TEST_F(HeadlessView, DesignFollowsFrameUntilChosen) {
    EXPECT_EQ(view->getFrameSize(), Size(960, 640));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(960, 640));
    EXPECT_EQ(view->getVisibleSize(), Size(960, 640));
    view->setFrameSize(800, 600);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(800, 600));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
}

// A later frame size keeps the chosen design and policy; FIXED_HEIGHT derives the width again
// from the height that was asked for, not from the previously derived width.
TEST_F(HeadlessView, FrameChangeKeepsPolicy) {
    // On the 960x640 frame, the scale is 640/480 = 1.333 and the width is 960/1.333 = 720. On
    // 1280x640, 1280/1.333 = 960 is derived from the requested 480 height again.
    view->setDesignResolutionSize(640, 480, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_NEAR(view->getDesignResolutionSize().width, 720, tolerance);
    view->setFrameSize(1280, 640);
    EXPECT_NEAR(view->getDesignResolutionSize().width, 960, tolerance);
    EXPECT_NEAR(view->getDesignResolutionSize().height, 480, tolerance);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT);
}

// The SHOW_ALL call gives a scale of 2 on the 960x640 frame. A zero width, a negative height and
// UNKNOWN are each expected to leave both the policy and that scale unchanged.
TEST_F(HeadlessView, InvalidDesignIsIgnored) {
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
    view->setDesignResolutionSize(0, 320, ResolutionPolicy::EXACT_FIT);
    view->setDesignResolutionSize(480, -1, ResolutionPolicy::EXACT_FIT);
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::UNKNOWN);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(480, 320));
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
}

// A zoom of 0.5 is stored without touching the frame size. A zoom of zero is expected to be
// rejected, keeping 0.5.
TEST_F(HeadlessView, ZoomChangesWindowNotFrame) {
    view->setFrameZoomFactor(0.5f);
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 0.5f);
    EXPECT_EQ(view->getFrameSize(), Size(960, 640));
    view->setFrameZoomFactor(0.0f);
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 0.5f);
}

// The window-facing calls must work without a window. The position is just remembered, and end()
// alone makes windowShouldClose report true.
TEST_F(HeadlessView, HeadlessHasNoWindowAndNoGL) {
    EXPECT_TRUE(view->isHeadless());
    EXPECT_EQ(view->getWindow(), nullptr);
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_FALSE(view->windowShouldClose());
    view->pollEvents();
    view->swapBuffers();
    view->setWindowPosition(300, 200);
    EXPECT_EQ(view->getWindowPosition(), Vec2(300, 200));
    view->end();
    EXPECT_TRUE(view->windowShouldClose());
}

// The same headless setting as the fixture is used, so the zero frame width is the only thing that
// differs from a creation that succeeds.
TEST(GLViewCreate, RefusesEmptyFrame) {
    setenv("ZANT_HEADLESS", "1", 1);
    EXPECT_EQ(GLViewImpl::createWithRect("empty", Rect(0, 0, 0, 640), 1.0f), nullptr);
    unsetenv("ZANT_HEADLESS");
}
