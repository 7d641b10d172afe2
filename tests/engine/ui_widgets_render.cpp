// Widgets on screen (Xvfb in CI): a held button shows its pressed picture (or its normal one
// zoomed), a loading bar fills its percentage of the width from its side, layouts and images
// cover their sizes.

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/engine/render_support.h"
#include "tests/kit/TouchInjector.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace rendertest;
using testkit::PixelReader;

namespace {

class WidgetRender : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // On a skipped or failed window setup, no pictures are written and no frame is run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The button pictures are 80 x 40 in red and blue. The bar picture is 200 x 20 green, so a
        // bar centred at (100, 80) spans x 0..200 and y 70..90.
        writeSolidPng(files.path() + "normal.png", 80, 40, kRed);
        writeSolidPng(files.path() + "pressed.png", 80, 40, kBlue);
        writeSolidPng(files.path() + "bar.png", 200, 20, kGreen);
        director()->mainLoop(1.0f / 60.0f); // the scene runs, so its widgets take touches
    }
    testkit::TouchInjector touch;
};

TEST_F(WidgetRender, HeldButtonShowsThePressedPicture) {
    Button* button = Button::create("normal.png", "pressed.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(Vec2(100, 80));
    scene->addChild(button);
    // The button spans x 60..140 and y 60..100, so (100, 80) is its centre.
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(100, 80), kRed));
    touch.press(Vec2(100, 80));
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(100, 80), kBlue)) << "pressed";
    touch.move(Vec2(100, 150));
    // The touch is still held, but off the button the normal picture shows again.
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(100, 80), kRed)) << "the touch left it";
    touch.move(Vec2(100, 80));
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(100, 80), kBlue)) << "back on it";
    touch.release(Vec2(100, 80));
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(100, 80), kRed)) << "released";
}

TEST_F(WidgetRender, ButtonWithoutPressedPictureZoomsWhileHeld) {
    Button* button = Button::create("normal.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(Vec2(100, 80));
    scene->addChild(button);
    // Just right of the picture's edge (x 140): covered only by the zoomed picture (x up to 144).
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(142, 80), kBlack));
    touch.press(Vec2(100, 80));
    // While held, the zoomed picture reaches past x 140, so the black sample turns red.
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(142, 80), kRed));
    touch.release(Vec2(100, 80));
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(142, 80), kBlack));
}

TEST_F(WidgetRender, DisabledButtonShowsItsDisabledPicture) {
    writeSolidPng(files.path() + "disabled.png", 80, 40, kYellow);
    Button* button = Button::create("normal.png", "pressed.png", "disabled.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(Vec2(100, 80));
    scene->addChild(button);
    button->setEnabled(false);
    // A disabled button shows the yellow picture. Enabling it again brings back red.
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(100, 80), kYellow));
    button->setEnabled(true);
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(100, 80), kRed));
}

// The bar spans x 0..200 at y 70..90; the filled part ends at percent x 2.
TEST_F(WidgetRender, LoadingBarFillsItsPercentOfTheWidth) {
    const struct {
        const char* name;
        float percent;
        LoadingBar::Direction direction;
        bool scale9;
    } cases[] = {
        {"30% from the left", 30, LoadingBar::Direction::LEFT, false},
        {"30% from the right", 30, LoadingBar::Direction::RIGHT, false},
        {"75% nine-sliced", 75, LoadingBar::Direction::LEFT, true},
        {"empty", 0, LoadingBar::Direction::LEFT, false},
        {"full", 100, LoadingBar::Direction::LEFT, false},
    };
    for (const auto& c : cases) {
        LoadingBar* bar = LoadingBar::create("bar.png");
        ASSERT_NE(bar, nullptr);
        // Nine-slicing, direction and percent are all set before the bar joins the scene and the
        // frame is read.
        bar->setScale9Enabled(c.scale9);
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        bar->setPosition(Vec2(100, 80));
        scene->addChild(bar);
        const auto& shot = frame();
        // The fill boundary, measured from the fill side. At 30 % it is 60. From the right,
        // fromSide is 200 - x, so green shows for x above 140.
        const float edge = c.percent * 2.0f;
        // Samples fall every 4 pixels from x 2. Points within 3 of the edge are skipped, because
        // filtering blurs them.
        for (float x = 2; x < 200; x += 4) {
            const float fromSide = c.direction == LoadingBar::Direction::LEFT ? x : 200 - x;
            if (std::abs(fromSide - edge) < 3)
                continue; // the filtered edge
            const Color4B expected = fromSide < edge ? kGreen : kBlack;
            EXPECT_TRUE(PixelReader::near(shot.pixelAt(x, 80), expected, 8))
                << c.name << " at x " << x << ": " << shot.pixelAt(x, 80);
        }
        // y 95 lies above the bar's 70..90.
        EXPECT_TRUE(PixelReader::near(shot.pixelAt(10, 95), kBlack)) << c.name << ": nothing above the bar";
        bar->removeFromParent();
    }
}

// Left half green, right half blue: a cut bar keeps the colours where they are in the picture.
TEST_F(WidgetRender, LoadingBarCutsItsPictureInsteadOfSqueezingIt) {
    writePng(files.path() + "halves.png", 200, 20, [](int x, int) { return x < 100 ? kGreen : kBlue; });
    const struct {
        LoadingBar::Direction direction;
        std::vector<std::pair<float, Color4B>> expected; // x -> colour at 75 %
    } cases[] = {
        {LoadingBar::Direction::LEFT, {{20, kGreen}, {90, kGreen}, {110, kBlue}, {140, kBlue}, {160, kBlack}}},
        {LoadingBar::Direction::RIGHT, {{40, kBlack}, {60, kGreen}, {90, kGreen}, {110, kBlue}, {190, kBlue}}},
    };
    for (const auto& c : cases) {
        LoadingBar* bar = LoadingBar::create("halves.png", 75);
        ASSERT_NE(bar, nullptr);
        bar->setDirection(c.direction);
        bar->setPosition(Vec2(100, 80));
        scene->addChild(bar);
        const auto& shot = frame();
        for (const auto& point : c.expected)
            EXPECT_TRUE(PixelReader::near(shot.pixelAt(point.first, 80), point.second, 8))
                << int(c.direction) << " at x " << point.first << ": " << shot.pixelAt(point.first, 80);
        bar->removeFromParent();
    }
}

TEST_F(WidgetRender, LayoutBackgroundAndStretchedImageCoverTheirSizes) {
    Layout* layout = Layout::create();
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(Color3B(0, 0, 255));
    // The layout covers x 20..120 and y 20..80, which the corner and outside samples below check.
    layout->setContentSize(Size(100, 60));
    layout->setPosition(Vec2(20, 20));
    scene->addChild(layout);
    ImageView* image = ImageView::create("normal.png");
    ASSERT_NE(image, nullptr);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(Size(40, 20));
    // The image centre lands at (70, 50) on screen. At 40 x 20 it covers x 50..90 and y 40..60, so
    // (52, 42) is red and (48, 38) shows the blue layout.
    image->setPosition(Vec2(50, 30)); // centre of the layout, in its space
    layout->addChild(image);

    const auto& shot = frame();
    EXPECT_TRUE(PixelReader::near(shot.pixelAt(25, 25), kBlue)) << "layout corner";
    EXPECT_TRUE(PixelReader::near(shot.pixelAt(115, 75), kBlue)) << "opposite corner";
    EXPECT_TRUE(PixelReader::near(shot.pixelAt(125, 50), kBlack)) << "outside the layout";
    EXPECT_TRUE(PixelReader::near(shot.pixelAt(70, 50), kRed)) << "image centre";
    EXPECT_TRUE(PixelReader::near(shot.pixelAt(52, 42), kRed)) << "stretched image's corner";
    EXPECT_TRUE(PixelReader::near(shot.pixelAt(48, 38), kBlue)) << "just outside the image";

    // Opacity 0 on the layout also hides the image at its centre, which is what the black sample
    // checks.
    layout->setOpacity(0);
    EXPECT_TRUE(PixelReader::near(frame().pixelAt(70, 50), kBlack)) << "opacity passes to the children";
}

TEST_F(WidgetRender, TextWidgetDrawsItsTextColour) {
    Text* text = Text::create("IIII", "sans-serif", 50);
    ASSERT_NE(text, nullptr);
    text->setTextColor(Color4B(0, 255, 0, 255));
    text->setPosition(Vec2(100, 80));
    scene->addChild(text);
    const Rect box = text->getBoundingBox();
    // Scans the box's middle row one pixel at a time and counts near-green pixels. Over 4 means
    // the text drew in its colour, and after hiding the count must be 0.
    auto greenAcross = [&](const PixelReader& shot) {
        int green = 0;
        for (float x = box.getMinX(); x < box.getMaxX(); x += 1.0f)
            green += PixelReader::near(shot.pixelAt(x, box.getMidY()), kGreen, 10) ? 1 : 0;
        return green;
    };
    EXPECT_GT(greenAcross(frame()), 4);
    text->setVisible(false);
    EXPECT_EQ(greenAcross(frame()), 0);
}

} // namespace
