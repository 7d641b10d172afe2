// Labels on screen (Xvfb in CI): the text is drawn where the label is, in its colour, with the
// outline around the glyphs; Vietnamese text with its marks gets a size and ink.

#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "tests/engine/render_support.h"

#include <algorithm>

using namespace cocos2d;
using namespace rendertest;

namespace {

// Ink is the result of a scan: count holds the number of differing pixels, and bounds spans their
// sample centres. bounds stays at its default when count is 0.
struct Ink {
    int count = 0;
    Rect bounds;
};

// Pixels inside the area that differ from the background by more than the tolerance.
Ink inkIn(const testkit::PixelReader& frame, const Rect& area, const Color4B& background, int tolerance = 40) {
    // Samples every pixel centre in the area. An area from x 0 to 3 is sampled at 0.5, 1.5 and
    // 2.5. A single inked pixel gives bounds of width 0, because they span centres and not pixel
    // edges.
    Ink ink;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // The loop conditions compare against the max edges, so a fractional area edge still stops
    // before the next whole pixel.
    for (float y = area.getMinY() + 0.5f; y < area.getMaxY(); y += 1.0f)
        for (float x = area.getMinX() + 0.5f; x < area.getMaxX(); x += 1.0f) {
            if (testkit::PixelReader::near(frame.pixelAt(x, y), background, tolerance))
                continue;
            ++ink.count;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // Without this guard, an empty scan would turn the 1e9 and -1e9 seeds into a huge negative
    // rectangle.
    if (ink.count > 0)
        ink.bounds = Rect(minX, minY, maxX - minX, maxY - minY);
    return ink;
}

class LabelRender : public WindowTest {
protected:
    // EXPECT_NE records a failure but does not stop the test, so a null label is returned. Each
    // caller then ASSERTs on it before using it.
    Label* addLabel(const std::string& text, float size, const Vec2& position) {
        Label* label = Label::createWithSystemFont(text, "sans-serif", size);
        EXPECT_NE(label, nullptr);
        if (label) {
            label->setPosition(position);
            scene->addChild(label);
        }
        return label;
    }
};

TEST_F(LabelRender, TextIsDrawnInsideItsBoxAroundItsPosition) {
    Label* label = addLabel("HELLO", 40, Vec2(100, 80));
    ASSERT_NE(label, nullptr);
    const Rect box = label->getBoundingBox();
    const auto& shot = frame();
    const Ink ink = inkIn(shot, box, kBlack);
    // More than a tenth of the box area must be ink. For a box of 100 by 40, that is over 400
    // pixels.
    EXPECT_GT(ink.count, int(box.size.width * box.size.height * 0.1f)) << "glyphs cover part of the box";
    // The strips below and above the box are 200 wide. The strip above reaches y 160, the top of
    // the captured frame.
    EXPECT_EQ(inkIn(shot, Rect(0, 0, 200, box.getMinY()), kBlack).count, 0) << "nothing below the box";
    EXPECT_EQ(inkIn(shot, Rect(0, box.getMaxY(), 200, 160 - box.getMaxY()), kBlack).count, 0) << "nothing above";
    // Ink bounds run between pixel centres, so their middle must fall within 3 pixels of the
    // label's x position of 100.
    EXPECT_NEAR(ink.bounds.getMidX(), 100, 3) << "centred on its position";

    // White text: the brightest ink is white.
    bool white = false;
    // Scans the middle row of the box and stops at the first pixel within 10 of white.
    for (float x = box.getMinX(); x < box.getMaxX() && !white; x += 1.0f)
        white = testkit::PixelReader::near(shot.pixelAt(x, box.getMidY()), kWhite, 10);
    EXPECT_TRUE(white);
}

// The text colour and the node colour multiply channel by channel. Yellow (255,255,0) times
// magenta (255,0,255) keeps only red, so more than 4 red pixels must appear across the middle row.
TEST_F(LabelRender, ColourAndOpacityTintTheText) {
    Label* label = addLabel("IIII", 60, Vec2(100, 80));
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 255, 0, 255));
    label->setColor(Color3B(255, 0, 255)); // yellow x magenta = red
    const auto& shot = frame();
    int red = 0;
    const Rect box = label->getBoundingBox();
    for (float x = box.getMinX(); x < box.getMaxX(); x += 1.0f)
        red += testkit::PixelReader::near(shot.pixelAt(x, box.getMidY()), kRed, 10) ? 1 : 0;
    EXPECT_GT(red, 4);
    // frame is taken again after opacity 0, so the same box must now hold no ink at all.
    label->setOpacity(0);
    EXPECT_EQ(inkIn(frame(), box, kBlack).count, 0);
}

TEST_F(LabelRender, OutlineIsDrawnAroundTheGlyphs) {
    Label* label = addLabel("HIH", 50, Vec2(100, 80));
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->enableOutline(Color4B(0, 0, 255, 255), 4);
    const auto& shot = frame();
    const Rect box = label->getBoundingBox();
    int outlined = 0, filled = 0;
    // Across the middle: every run of fill is entered from the outline colour.
    for (float y = box.getMinY() + box.size.height * 0.35f; y < box.getMinY() + box.size.height * 0.65f; y += 4.0f) {
        // Each pixel in a row is classed as F (red fill), O (blue outline) or blank (near black).
        // Anything else, such as a blended edge, keeps the class of the pixel before it, so blends
        // do not break up a run.
        char last = ' ';
        for (float x = box.getMinX(); x < box.getMaxX(); x += 1.0f) {
            const Color4B c = shot.pixelAt(x, y);
            const char kind = testkit::PixelReader::near(c, kRed, 40)     ? 'F'
                              : testkit::PixelReader::near(c, kBlue, 40)  ? 'O'
                              : testkit::PixelReader::near(c, kBlack, 20) ? ' '
                                                                          : last;
            // When a fill run starts, the pixel before it must be outline. A fill pixel next to
            // bare background would mean the outline has a gap.
            if (kind == 'F' && last != 'F') {
                EXPECT_EQ(last, 'O') << "fill entered from " << last << " at " << x << "," << y;
                ++filled;
            }
            if (kind == 'O')
                ++outlined;
            last = kind;
        }
    }
    // Sampling every 4 pixels over the middle 30% of the height crosses the three letters on
    // several rows. That gives more than 3 fill runs and more than 20 outline pixels.
    EXPECT_GT(filled, 3);
    EXPECT_GT(outlined, 20);
}

TEST_F(LabelRender, VietnameseTextHasSizeAndInk) {
    // A dark blue layer sits under the label, so the white text and its black outline both differ
    // from the background that inkIn is given below.
    scene->addChild(LayerColor::create(Color4B(20, 20, 80, 255)));
    Label* label = Label::createWithSystemFont("Đang khởi động game...", "sans-serif", 15, Size::ZERO,
                                               TextHAlignment::LEFT, TextVAlignment::TOP);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    label->setPosition(100, 80);
    scene->addChild(label);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 120);
    EXPECT_GT(size.height, 15);
    // Keeping the width under 200 keeps the bounding box inside the captured frame, so the ink
    // scan does not sample outside the image.
    EXPECT_LT(size.width, 200) << "fits the frame for the check below";
    // At least 200 pixels must differ from the layer colour, and the ink must span at least 80% of
    // the measured width. For a width of 150, that means more than 120.
    const Ink ink = inkIn(frame(), label->getBoundingBox(), Color4B(20, 20, 80, 255));
    EXPECT_GT(ink.count, 200);
    EXPECT_GT(ink.bounds.size.width, size.width * 0.8f);
}

} // namespace
