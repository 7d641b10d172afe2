// What the drawing nodes put on the screen, read back from a real window: places, orientation,
// tint, nine-slice corners, circles, fills and drawing order. Facts at chosen pixels, with a
// small tolerance for filtering.

#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/engine/render_support.h"

#include <cmath>

using namespace cocos2d;
using namespace rendertest;
using testkit::PixelReader;

namespace {

class RenderNodes : public WindowTest {
protected:
    // 40 x 20: the top 5 rows green, below them the left half red and the right half blue.
    std::string markedPicture() {
        return picture("marked.png", 40, 20, [](int x, int y) { return y < 5 ? kGreen : (x < 20 ? kRed : kBlue); });
    }
};

#define EXPECT_PIXEL(reader, x, y, colour)                                                                             \
    EXPECT_PRED3(                                                                                                      \
        [](const PixelReader& r, const Vec2& p, const Color4B& c) { return PixelReader::near(r.pixelAt(p), c); },      \
        reader, Vec2(x, y), colour)                                                                                    \
        << "at (" << (x) << ", " << (y) << ") got " << (reader).pixelAt(Vec2(x, y))

} // namespace

TEST_F(RenderNodes, SpriteShowsItsPictureUprightAroundItsPosition) {
    Sprite* sprite = Sprite::create(markedPicture());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(100, 80);
    scene->addChild(sprite);

    const PixelReader& shot = frame();
    // Covers x 80..120, y 70..90; the picture's top rows are at the top of the screen.
    EXPECT_PIXEL(shot, 85, 73, kRed);
    EXPECT_PIXEL(shot, 115, 73, kBlue);
    EXPECT_PIXEL(shot, 100, 88, kGreen);
    EXPECT_PIXEL(shot, 77, 80, kBlack);
    EXPECT_PIXEL(shot, 123, 80, kBlack);
    EXPECT_PIXEL(shot, 100, 67, kBlack);
    EXPECT_PIXEL(shot, 100, 93, kBlack);
}

TEST_F(RenderNodes, AnchorScaleAndPositionPlaceTheQuad) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scale;
        Vec2 position;
        Rect covered; // expected screen rectangle
    };
    const Case cases[] = {
        {"anchor at the corner", Vec2(0, 0), 1.0f, Vec2(10, 10), Rect(10, 10, 40, 20)},
        {"double size, centred", Vec2(0.5f, 0.5f), 2.0f, Vec2(100, 80), Rect(60, 60, 80, 40)},
        {"anchor top right", Vec2(1, 1), 1.0f, Vec2(190, 150), Rect(150, 130, 40, 20)},
    };
    const std::string file = markedPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        sprite->setPosition(c.position);
        scene->addChild(sprite);
        const PixelReader& shot = frame();
        const Rect& r = c.covered;
        EXPECT_PIXEL(shot, r.getMinX() + 2, r.getMinY() + 2, kRed);
        EXPECT_PIXEL(shot, r.getMaxX() - 2, r.getMinY() + 2, kBlue);
        EXPECT_PIXEL(shot, r.getMidX(), r.getMaxY() - 2, kGreen);
        EXPECT_PIXEL(shot, r.getMinX() - 2, r.getMidY(), kBlack);
        EXPECT_PIXEL(shot, r.getMaxX() + 2, r.getMidY(), kBlack);
    }
}

TEST_F(RenderNodes, ColourOpacityVisibilityAndTextureRect) {
    const std::string white = picture("white.png", 20, 20, [](int, int) { return kWhite; });
    Sprite* tinted = Sprite::create(white);
    tinted->setAnchorPoint(Vec2(0, 0));
    tinted->setPosition(10, 10);
    tinted->setColor(Color3B(255, 0, 0));
    tinted->setOpacity(128);
    scene->addChild(tinted);

    Sprite* hidden = Sprite::create(white);
    hidden->setAnchorPoint(Vec2(0, 0));
    hidden->setPosition(50, 10);
    hidden->setVisible(false);
    scene->addChild(hidden);

    // The right half of the marked picture, below its green band: blue only.
    Sprite* part = Sprite::create(markedPicture(), Rect(20, 5, 20, 15));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(20, 15));
    part->setAnchorPoint(Vec2(0, 0));
    part->setPosition(100, 10);
    scene->addChild(part);

    const PixelReader& shot = frame();
    EXPECT_PIXEL(shot, 20, 20, Color4B(128, 0, 0, 255));
    EXPECT_PIXEL(shot, 60, 20, kBlack);
    EXPECT_PIXEL(shot, 102, 12, kBlue);
    EXPECT_PIXEL(shot, 118, 23, kBlue);
    EXPECT_PIXEL(shot, 122, 12, kBlack);
}

// 30 x 30: 10-pixel corners in four colours, grey edges, white centre.
TEST_F(RenderNodes, NineSliceStretchesWithoutDistortingCorners) {
    const Color4B grey(128, 128, 128, 255);
    const std::string file = picture("nine.png", 30, 30, [&](int x, int y) {
        const bool left = x < 10, right = x >= 20, top = y < 10, bottom = y >= 20;
        if (top && left)
            return kBlue;
        if (top && right)
            return kYellow;
        if (bottom && left)
            return kRed;
        if (bottom && right)
            return kGreen;
        return (left || right || top || bottom) ? grey : kWhite;
    });
    ui::Scale9Sprite* nine = ui::Scale9Sprite::create(file);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getOriginalSize(), Size(30, 30));
    nine->setCapInsets(Rect(10, 10, 10, 10));
    nine->setContentSize(Size(150, 90));
    // Nearest texels: the cell borders are sharp, so the corners can be measured to the pixel.
    nine->getTexture()->setAliasTexParameters();
    nine->setAnchorPoint(Vec2(0, 0));
    nine->setPosition(20, 30);
    scene->addChild(nine);

    // Occupies x 20..170, y 30..120; corners stay 10 x 10.
    const PixelReader& shot = frame();
    EXPECT_PIXEL(shot, 27, 37, kRed);
    EXPECT_PIXEL(shot, 163, 37, kGreen);
    EXPECT_PIXEL(shot, 27, 113, kBlue);
    EXPECT_PIXEL(shot, 163, 113, kYellow);
    // The corners end exactly 10 points in: the edges begin there.
    EXPECT_PIXEL(shot, 29.5f, 35, kRed);
    EXPECT_PIXEL(shot, 30.5f, 35, grey);
    EXPECT_PIXEL(shot, 25, 39.5f, kRed);
    EXPECT_PIXEL(shot, 25, 40.5f, grey);
    EXPECT_PIXEL(shot, 160.5f, 115, kYellow);
    EXPECT_PIXEL(shot, 159.5f, 115, grey);
    EXPECT_PIXEL(shot, 165, 110.5f, kYellow);
    EXPECT_PIXEL(shot, 165, 109.5f, grey);
    // Edges stretch along one axis, the centre along both.
    EXPECT_PIXEL(shot, 95, 35, grey);
    EXPECT_PIXEL(shot, 165, 75, grey);
    EXPECT_PIXEL(shot, 95, 75, kWhite);
    EXPECT_PIXEL(shot, 45, 100, kWhite);
    EXPECT_PIXEL(shot, 17, 75, kBlack);
    EXPECT_PIXEL(shot, 95, 123, kBlack);
}

TEST_F(RenderNodes, NineSliceSmallerThanItsCornersShrinksThem) {
    const std::string file = picture("halves.png", 30, 30, [](int x, int) { return x < 15 ? kRed : kBlue; });
    ui::Scale9Sprite* nine = ui::Scale9Sprite::create(file);
    ASSERT_NE(nine, nullptr);
    nine->setCapInsets(Rect(10, 10, 10, 10));
    nine->setContentSize(Size(10, 10));
    nine->setAnchorPoint(Vec2(0, 0));
    nine->setPosition(50, 50);
    scene->addChild(nine);
    const PixelReader& shot = frame();
    EXPECT_PIXEL(shot, 52, 55, kRed);
    EXPECT_PIXEL(shot, 58, 55, kBlue);
    EXPECT_PIXEL(shot, 62, 55, kBlack);
}

TEST_F(RenderNodes, SolidCircleFillsItsDiscOnly) {
    DrawNode* draw = DrawNode::create();
    draw->drawSolidCircle(Vec2(100, 80), 30, 0, 40, 1.0f, 1.0f, Color4F(0, 1, 0, 1));
    // An ellipse twice as wide as high.
    draw->drawSolidCircle(Vec2(40, 130), 10, 0, 40, 2.0f, 1.0f, Color4F(1, 0, 0, 1));
    scene->addChild(draw);

    const PixelReader& shot = frame();
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * float(M_PI) / 4.0f;
        SCOPED_TRACE(i);
        EXPECT_PIXEL(shot, 100 + 26 * std::cos(a), 80 + 26 * std::sin(a), kGreen);
        EXPECT_PIXEL(shot, 100 + 34 * std::cos(a), 80 + 34 * std::sin(a), kBlack);
    }
    EXPECT_PIXEL(shot, 100, 80, kGreen);
    EXPECT_PIXEL(shot, 57, 130, kRed);
    EXPECT_PIXEL(shot, 40, 137, kRed);
    EXPECT_PIXEL(shot, 40, 143, kBlack);
    EXPECT_PIXEL(shot, 63, 130, kBlack);
}

TEST_F(RenderNodes, DrawNodeRectPolygonAndClear) {
    DrawNode* draw = DrawNode::create();
    draw->setPosition(10, 10);
    draw->drawSolidRect(Vec2(0, 0), Vec2(30, 20), Color4F(0, 0, 1, 1));
    const Vec2 square[] = {Vec2(100, 40), Vec2(160, 40), Vec2(160, 100), Vec2(100, 100)};
    draw->drawPolygon(square, 4, Color4F(1, 0, 0, 1), 2.0f, Color4F(1, 1, 0, 1));
    scene->addChild(draw);

    const PixelReader& shot = frame();
    EXPECT_PIXEL(shot, 25, 20, kBlue);
    EXPECT_PIXEL(shot, 45, 20, kBlack);
    EXPECT_PIXEL(shot, 140, 80, kRed);
    EXPECT_PIXEL(shot, 110, 80, kYellow); // on the left edge at x = 110
    EXPECT_PIXEL(shot, 140, 110, kYellow);
    EXPECT_PIXEL(shot, 140, 116, kBlack);

    draw->clear();
    EXPECT_EQ(draw->getVertexCount(), 0u);
    const PixelReader& cleared = frame();
    EXPECT_PIXEL(cleared, 25, 20, kBlack);
    EXPECT_PIXEL(cleared, 140, 80, kBlack);
}

TEST_F(RenderNodes, LayerColorFillsItsContentSize) {
    LayerColor* full = LayerColor::create(Color4B(0, 0, 255, 255));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getContentSize(), Size(kFrameWidth, kFrameHeight));
    scene->addChild(full);
    LayerColor* box = LayerColor::create(Color4B(0, 255, 0, 255), 60, 40);
    box->setPosition(10, 10);
    scene->addChild(box);
    LayerColor* half = LayerColor::create(Color4B(255, 255, 255, 128), 40, 40);
    half->setPosition(120, 100);
    scene->addChild(half);

    const PixelReader& shot = frame();
    EXPECT_PIXEL(shot, 12, 12, kGreen);
    EXPECT_PIXEL(shot, 68, 48, kGreen);
    EXPECT_PIXEL(shot, 72, 48, kBlue);
    EXPECT_PIXEL(shot, 68, 52, kBlue);
    EXPECT_PIXEL(shot, 195, 155, kBlue);
    // Half-transparent white over blue.
    EXPECT_PIXEL(shot, 140, 120, Color4B(128, 128, 255, 255));

    box->changeWidthAndHeight(100, 20);
    box->setColor(Color3B(255, 0, 0));
    const PixelReader& changed = frame();
    EXPECT_PIXEL(changed, 105, 25, kRed);
    EXPECT_PIXEL(changed, 50, 35, kBlue);
}

TEST_F(RenderNodes, FrontMostNodeWins) {
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 60, 60);
    LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), 60, 60);
    red->setPosition(40, 40);
    blue->setPosition(70, 70);
    scene->addChild(red, 1);
    scene->addChild(blue, 0);
    EXPECT_PIXEL(frame(), 85, 85, kRed) << "higher local z-order is drawn later";

    scene->reorderChild(blue, 2);
    EXPECT_PIXEL(frame(), 85, 85, kBlue);

    // Same z-order: the one placed last (a reorder counts as placing) is in front.
    scene->reorderChild(red, 2);
    EXPECT_PIXEL(frame(), 85, 85, kRed);

    // A global z-order lifts a node above everything, even from inside a low parent.
    Node* low = Node::create();
    scene->addChild(low, -5);
    LayerColor* green = LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
    green->setPosition(75, 75);
    green->setGlobalZOrder(1.0f);
    low->addChild(green);
    EXPECT_PIXEL(frame(), 85, 85, kGreen);
    EXPECT_EQ(director()->getRenderer()->getLastFrameCommandCount(), 3u);
    EXPECT_EQ(director()->getRenderer()->getLastFrameDrawnCount(), 3u);
}

TEST_F(RenderNodes, ChildrenFollowTheirParentsTransform) {
    Node* parent = Node::create();
    parent->setPosition(100, 80);
    parent->setScale(2.0f);
    scene->addChild(parent);
    LayerColor* box = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
    box->setPosition(5, 5);
    parent->addChild(box);
    // The box spans 110..130 on both axes in design units... at y 90..110.
    const PixelReader& shot = frame();
    EXPECT_PIXEL(shot, 112, 92, kGreen);
    EXPECT_PIXEL(shot, 128, 108, kGreen);
    EXPECT_PIXEL(shot, 108, 92, kBlack);
    EXPECT_PIXEL(shot, 132, 108, kBlack);
}

// The design area maps onto the frame through the view: with a design half the frame's size a
// design point covers 2 x 2 pixels; under "no border" the cut part lies outside the window.
TEST_F(RenderNodes, DesignResolutionMapsOntoTheFrame) {
    setDesign(100, 80, ResolutionPolicy::EXACT_FIT);
    LayerColor* corner = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
    scene->addChild(corner);
    const PixelReader& shot = frame();
    EXPECT_PIXEL(shot, 5, 5, kGreen);
    EXPECT_TRUE(PixelReader::near(shot.pixelAtFrame(18, 18), kGreen)) << shot.pixelAtFrame(18, 18);
    EXPECT_TRUE(PixelReader::near(shot.pixelAtFrame(22, 5), kBlack)) << shot.pixelAtFrame(22, 5);

    // 100 x 100 design in a 200 x 160 frame: scale 2, 20 design rows cut at top and bottom.
    setDesign(100, 100, ResolutionPolicy::NO_BORDER);
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 10));
    LayerColor* band = LayerColor::create(Color4B(255, 0, 0, 255), 100, 5);
    band->setPosition(director()->getVisibleOrigin());
    scene->addChild(band);
    const PixelReader& cut = frame();
    EXPECT_TRUE(PixelReader::near(cut.pixelAtFrame(100, 1), kRed)) << cut.pixelAtFrame(100, 1);
    EXPECT_TRUE(PixelReader::near(cut.pixelAtFrame(100, 12), kBlack)) << cut.pixelAtFrame(100, 12);
}

// A texture outlives the window it was first drawn in: in the next window (a new GL context) it
// is uploaded again instead of drawing with a name that context never made.
TEST_F(RenderNodes, TexturesSurviveANewWindow) {
    Sprite* sprite = Sprite::create(markedPicture());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 80);
    scene->addChild(sprite);
    EXPECT_PIXEL(frame(), 85, 73, kRed);

    const unsigned int before = Renderer::getContextGeneration();
    view->end();
    view = GLViewImpl::createWithRect("second window", Rect(0, 0, kFrameWidth, kFrameHeight));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isHeadless());
    director()->setOpenGLView(view);
    view->setDesignResolutionSize(kFrameWidth, kFrameHeight, ResolutionPolicy::EXACT_FIT);
    const PixelReader& shot = frame();
    EXPECT_GT(Renderer::getContextGeneration(), before);
    EXPECT_PIXEL(shot, 85, 73, kRed);
    EXPECT_PIXEL(shot, 115, 73, kBlue);
    EXPECT_PIXEL(shot, 100, 88, kGreen);
}
