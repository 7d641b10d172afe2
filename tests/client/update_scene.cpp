// The update scene's layout: the background covering the visible area, the pill on the track
// painted in the picture, the fallback bar without a picture, and what stays on screen when the
// update ends. Headless: sizes and node state only (the window test looks at pixels).
#include "tests/client/auto_update_support.h"

#include "client/update-scene/UpdateSceneLayout.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"

using namespace autoupdatetest;
using cocos2d::Size;
using cocos2d::Vec2;
using zant::layoutUpdateScene;
using zant::PillGeometry;
using zant::pillWidth;

namespace {

struct CoverCase {
    const char* name;
    Size picture;
    float scale;
    float left; // of the shown picture
};

// Each case fits its picture over the 750 x 1334 design area by the larger of the two width and
// height ratios, centred; for 1000 x 1000 that is max(0.75, 1.334) = 1.334, so the shown width is
// 1334 and its left edge is 375 - 667.
TEST(UpdateSceneLayout, PictureCoversTheVisibleArea) {
    const CoverCase cases[] = {
        {"twice the design size", Size(1500, 2668), 0.5f, 0.0f},
        {"square picture overflows sideways", Size(1000, 1000), 1.334f, 375.0f - 667.0f},
        {"sample picture", Size(720, 1280), 1334.0f / 1280.0f, 375.0f - 720.0f * 1334.0f / 1280.0f / 2},
        {"zero width keeps scale 1", Size(0, 100), 1.0f, 375.0f},
    };
    // A zero-width picture keeps scale 1, and half of its zero width leaves the left edge at the
    // centre, 375.
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With the visible origin at zero, the picture's centre is the design area's centre in
        // every case.
        const zant::UpdateSceneLayout layout = layoutUpdateScene(Size(750, 1334), Vec2::ZERO, &c.picture);
        EXPECT_NEAR(layout.pictureScale, c.scale, 1e-4);
        EXPECT_NEAR(layout.pictureLeft, c.left, 1e-2);
        EXPECT_EQ(layout.picturePosition, Vec2(375, 667));
    }
}

TEST(UpdateSceneLayout, PillFollowsThePaintedTrackAndTheStatusSitsAbove) {
    const Size picture(1500, 2668);
    // The origin (10, 20) shifts every result; a 1500 x 2668 picture at scale 0.5 is exactly 1334
    // high, so its bottom lands on the origin's y.
    const zant::UpdateSceneLayout layout = layoutUpdateScene(Size(750, 1334), Vec2(10, 20), &picture);
    ASSERT_TRUE(layout.pictureLayout);
    EXPECT_NEAR(layout.pictureBottom, 20.0f, 1e-3);
    // The pill's edges are fixed fractions of the shown picture's width and height, measured from
    // the picture's own corner, so they stay on the track painted in it.
    EXPECT_NEAR(layout.pill.left, 750 * 0.125f + 10, 1e-3);
    EXPECT_NEAR(layout.pill.bottom, 1334 * 0.06953125f + 20, 1e-3);
    EXPECT_NEAR(layout.pill.maxWidth, 750 * 0.75555557f, 1e-3);
    EXPECT_NEAR(layout.pill.height, 1334 * 0.017708333f, 1e-3);
    // 15 % of the picture's height above its bottom edge.
    EXPECT_NEAR(layout.statusPosition.y, 1334 * 0.15f + 20, 1e-3);
    // The status line is centred: half of 750 plus the origin's x of 10.
    EXPECT_NEAR(layout.statusPosition.x, 385.0f, 1e-3);
}

TEST(UpdateSceneLayout, WithoutAPictureABarNearTheBottom) {
    const Size empty(0, 0);
    // A null picture and a zero-size picture both take the fallback, so both must give the same
    // bar: 105 in and 96 up from the origin, 540 wide and 20 high, with the status 30 above the
    // bar's bottom.
    for (const Size* picture : {static_cast<const Size*>(nullptr), &empty}) {
        const zant::UpdateSceneLayout layout = layoutUpdateScene(Size(750, 1334), Vec2(10, 20), picture);
        EXPECT_FALSE(layout.pictureLayout);
        EXPECT_FLOAT_EQ(layout.pill.left, 115.0f);
        EXPECT_FLOAT_EQ(layout.pill.bottom, 116.0f);
        EXPECT_FLOAT_EQ(layout.pill.maxWidth, 540.0f);
        EXPECT_FLOAT_EQ(layout.pill.height, 20.0f);
        EXPECT_FLOAT_EQ(layout.statusPosition.y, 20 + 116 + 30);
    }
}

struct PillCase {
    float maxWidth, height, percent, width;
};

TEST(UpdateSceneLayout, PillWidthIsAtLeastACircleOnceStarted) {
    // 1 % of 400 is 4 and 4 % is 16, both raised to the height 20; 6 % gives 24. Over 100 stops at
    // the full width, and 0 or less gives 0. When the full width 10 is less than the height, the
    // full width wins.
    const PillCase cases[] = {
        {400, 20, 0, 0},  {400, 20, 1, 20}, {400, 20, 50, 200}, {400, 20, 100, 400}, {400, 20, 150, 400},
        {400, 20, -5, 0}, {400, 20, 4, 20}, {400, 20, 6, 24},   {10, 20, 1, 10},     {10, 20, 100, 10},
    };
    for (const PillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxWidth << " " << c.height << " " << c.percent);
        PillGeometry pill;
        pill.maxWidth = c.maxWidth;
        pill.height = c.height;
        EXPECT_FLOAT_EQ(pillWidth(pill, c.percent), c.width);
    }
}

// The gateway is written and the world started only in show(), so a test removes sample files
// before calling it.
class SceneTest : public ::testing::Test {
protected:
    void show() {
        world.writeGame("rova/gateway", "https://gw.example/x");
        world.start();
    }
    zant::UpdateScene& scene() { return UpdateWorld::updater()->getScene(); }
    UpdateWorld world;
};

// The sample's pill image is 64 x 32: round ends of 16 and a stretchable middle.
TEST_F(SceneTest, PillImageIsStretchedWithItsEndsKept) {
    show();
    cocos2d::ui::Scale9Sprite* pill = scene().getPillSprite();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(scene().getPillNode(), nullptr);
    EXPECT_EQ(scene().getFillLayer(), nullptr);
    EXPECT_FLOAT_EQ(scene().getPillImageHeight(), 32.0f);
    // Cap insets as x, y, width, height: the 16-wide ends stay whole, and only the middle 32 x 20
    // is stretched.
    EXPECT_EQ(pill->getCapInsets(), cocos2d::Rect(16, 6, 32, 20));
    EXPECT_EQ(pill->getAnchorPoint(), Vec2::ZERO);
    // The scale fits the image's 32 px to the pill's height, so the content width is in image
    // pixels and only content width times scale matches a layout width.
    EXPECT_NEAR(pill->getScale(), scene().getPill().height / 32.0f, 1e-5);
    EXPECT_EQ(pill->getLocalZOrder(), 11);
    EXPECT_TRUE(world.traces.contains("loadingbar.png: Scale9Sprite pill"));

    scene().drawProgressPill(50);
    const PillGeometry& geometry = scene().getPill();
    EXPECT_NEAR(pill->getContentSize().width * pill->getScale(), geometry.maxWidth / 2, 1e-2);
    EXPECT_NEAR(pill->getContentSize().height * pill->getScale(), geometry.height, 1e-3);
    // At zero the pill is hidden, not drawn with no width.
    scene().drawProgressPill(0);
    EXPECT_FALSE(pill->isVisible());

    cocos2d::Sprite* background = scene().getBackground();
    ASSERT_NE(background, nullptr);
    // The sample picture is 720 x 1280, so it is scaled by height to cover 1334.
    EXPECT_NEAR(background->getScale(), 1334.0f / 1280.0f, 1e-4);
    EXPECT_EQ(background->getLocalZOrder(), -5);
}

TEST_F(SceneTest, WithoutThePillImageTheNodeDrawsIt) {
    world.removeGame("autoupdate/loadingbar.png");
    show();
    EXPECT_EQ(scene().getPillSprite(), nullptr);
    ASSERT_NE(scene().getPillNode(), nullptr);
    EXPECT_EQ(scene().getPillNode()->getPosition(), Vec2(scene().getPill().left, scene().getPill().bottom));
    EXPECT_TRUE(world.traces.contains("loadingbar.png: KHONG co -> DrawNode pill"));
}

TEST_F(SceneTest, WithoutTheBackgroundAPlainBar) {
    world.removeGame("autoupdate/bg.jpg");
    show();
    EXPECT_EQ(scene().getBackground(), nullptr);
    EXPECT_EQ(scene().getPillSprite(), nullptr);
    cocos2d::LayerColor* fill = scene().getFillLayer();
    ASSERT_NE(fill, nullptr);
    // Before any progress the fill is 1 wide; at 25 % it is 135 (25 % of 540), and at 140 % it
    // stops at 540.
    EXPECT_EQ(fill->getContentSize(), Size(1, 20));
    EXPECT_EQ(fill->getPosition(), Vec2(105, 96));
    scene().drawProgressPill(25);
    EXPECT_EQ(fill->getContentSize(), Size(135, 20));
    scene().drawProgressPill(140);
    EXPECT_EQ(fill->getContentSize(), Size(540, 20));
    EXPECT_TRUE(world.traces.contains("bg.jpg exist=N"));
}

// When the update ends the scene stays with a full pill and the starting text until the game
// replaces it; the controller lets go of its nodes.
TEST_F(SceneTest, EndingLeavesAFullPillAndTheStartingText) {
    show();
    cocos2d::ui::Scale9Sprite* pill = scene().getPillSprite();
    // Retained, the sprite outlives the controller letting go, so it can still be checked after
    // leave(); it is released before the scene is replaced.
    pill->retain();
    cocos2d::Scene* running = world.director()->getNextScene();
    UpdateWorld::updater()->leave();
    EXPECT_EQ(scene().getPillSprite(), nullptr);
    EXPECT_EQ(scene().getStatusLabel(), nullptr);
    EXPECT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->getParent(), running);
    EXPECT_NEAR(pill->getContentSize().width * pill->getScale(), scene().getPill().maxWidth, 1e-2);
    EXPECT_EQ(world.statusText(), "Đang khởi động game...");
    pill->release();
    // Once the update completes, the scene that was next is the running one.
    ASSERT_TRUE(world.waitForCompletion());
    EXPECT_EQ(world.director()->getRunningScene(), running);
}

TEST_F(SceneTest, DesignResolutionAndBackdrop) {
    show();
    const cocos2d::GLView* view = world.director()->getOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize(), Size(750, 1334));
    EXPECT_EQ(view->getResolutionPolicy(), cocos2d::ResolutionPolicy::NO_BORDER);
    cocos2d::Scene* running = world.director()->getNextScene();
    ASSERT_NE(running, nullptr);
    bool backdrop = false;
    // The backdrop is the LayerColor behind everything at z -10, in the same colour the window
    // test expects where no picture is drawn.
    for (cocos2d::Node* child : running->getChildren())
        if (auto* layer = dynamic_cast<cocos2d::LayerColor*>(child))
            backdrop =
                backdrop || (layer->getLocalZOrder() == -10 && layer->getColor() == cocos2d::Color3B(20, 20, 80));
    EXPECT_TRUE(backdrop);
}

} // namespace
