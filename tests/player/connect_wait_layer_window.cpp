// The waiting screen's pictures as a real window shows them (Xvfb in CI), read back from the
// frame buffer: the background is a blue mosaic of flat triangles, lighter towards the lower
// middle; the play button is a drop, point up, with the word PLAY across it; the shine is a ring
// around the button's outline. The facts are about shapes found in the pixels, not about
// particular colours.

#include "player/runtime/ConnectWaitLayer.h"

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/TextureCache.h"
#include "player/runtime/FileServer.h"
#include "player/settings/RuntimeConfigFile.h"
#include "tests/kit/Display.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/PixelReader.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace {

using cocos2d::Color4B;

const int kWidth = 1280;
const int kHeight = 800;

// A frame-buffer rectangle: x in [left, right), y in [bottom, top), origin bottom left.
struct Box {
    int left, bottom, right, top;
    int width() const { return right - left; }
    int height() const { return top - bottom; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= bottom && y < top; }
};

// The button at (902, 400), 452 x 544, with the 14-pixel reach of its shine around it.
const Box kButton{902 - 226, 400 - 272, 902 + 226, 400 + 272};
const Box kButtonAndShine{kButton.left - 16, kButton.bottom - 16, kButton.right + 16, kButton.top + 16};

using Mask = std::vector<bool>; // one entry per pixel of a box, row by row from the bottom

// The pixels reachable from start through neighbours (4 or, with diagonals, 8) that join it;
// each is marked seen.
std::vector<int> flood(int start, const Box& box, bool diagonals, const std::function<bool(int)>& joins,
                       std::vector<bool>& seen) {
    std::vector<int> part;
    std::deque<int> queue{start};
    seen[start] = true;
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        part.push_back(index);
        const int x = index % box.width();
        const int y = index / box.width();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0) || nx < 0 || ny < 0 ||
                    nx >= box.width() || ny >= box.height())
                    continue;
                const int next = ny * box.width() + nx;
                if (!seen[next] && joins(next)) {
                    seen[next] = true;
                    queue.push_back(next);
                }
            }
    }
    return part;
}

// Connected parts of the set pixels, each as its pixels' indices.
std::vector<std::vector<int>> components(const Mask& mask, const Box& box, bool diagonals) {
    std::vector<std::vector<int>> parts;
    std::vector<bool> seen(mask.size(), false);
    for (int start = 0; start < static_cast<int>(mask.size()); ++start)
        if (mask[start] && !seen[start])
            parts.push_back(flood(
                start, box, diagonals, [&](int next) { return bool(mask[next]); }, seen));
    return parts;
}

// The part's bounding box, in the coordinates of the box it was found in.
Box extent(const std::vector<int>& part, const Box& box) {
    Box out{box.width(), box.height(), 0, 0};
    for (int index : part) {
        const int x = index % box.width();
        const int y = index / box.width();
        out = Box{std::min(out.left, x), std::min(out.bottom, y), std::max(out.right, x + 1), std::max(out.top, y + 1)};
    }
    return out;
}

// Pixels inside the part's bounding box that are not the part and cannot reach the box's edge
// without crossing it.
int enclosedPixels(const std::vector<int>& part, const Box& box) {
    const Box around = extent(part, box);
    const Box padded{around.left - 1, around.bottom - 1, around.right + 1, around.top + 1};
    Mask inside(size_t(padded.width()) * padded.height(), true);
    for (int index : part)
        inside[size_t(index / box.width() - padded.bottom) * padded.width() + (index % box.width() - padded.left)] =
            false;
    int enclosed = 0;
    for (const std::vector<int>& open : components(inside, padded, false)) {
        const Box openBox = extent(open, padded);
        if (openBox.left > 0 && openBox.bottom > 0 && openBox.right < padded.width() && openBox.top < padded.height())
            enclosed += static_cast<int>(open.size());
    }
    return enclosed;
}

int brightness(const Color4B& c) {
    return c.r + c.g + c.b;
}

bool sameColour(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class WaitingScreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ZANT_SKIP_WITHOUT_DISPLAY();
        unsetenv("ZANT_HEADLESS");
        view = cocos2d::GLViewImpl::createWithRect("waiting screen", cocos2d::Rect(0, 0, kWidth, kHeight));
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->isHeadless()) << "a display is set but no window opened";
        cocos2d::Director::getInstance()->setOpenGLView(view);
        cocos2d::FileUtils::getInstance()->setWritablePath(folder.path());
        layer = ConnectWaitLayer::create();
        cocos2d::Scene* scene = cocos2d::Scene::create();
        scene->addChild(layer);
        cocos2d::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        if (!view)
            return;
        cocos2d::Director* director = cocos2d::Director::getInstance();
        director->restartDirector();
        cocos2d::TextureCache::getInstance()->removeAllTextures();
        view->end();
        director->setOpenGLView(nullptr);
        FileServer::destroyInstance();
        RuntimeConfigFile::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath("");
    }

    // One frame's pixels inside the box, row by row from the bottom.
    std::vector<Color4B> capture(const Box& box, float dt = 1.0f / 60.0f) {
        testkit::PixelReader reader;
        EXPECT_TRUE(reader.captureFrame(dt));
        EXPECT_EQ(reader.width(), kWidth);
        EXPECT_EQ(reader.height(), kHeight);
        std::vector<Color4B> pixels;
        for (int y = box.bottom; y < box.top; ++y)
            for (int x = box.left; x < box.right; ++x)
                pixels.push_back(reader.pixelAtFrame(x, y));
        return pixels;
    }

    testkit::TempFolder folder{"zant-waiting-window"};
    cocos2d::GLViewImpl* view = nullptr;
    ConnectWaitLayer* layer = nullptr;
};

// Away from the button and the texts, the background falls into flat pieces of one colour each;
// whole pieces are triangles: about half their bounding box, and not thin.
TEST_F(WaitingScreenWindow, BackgroundIsAMosaicOfTrianglesLighterTowardsTheLowerMiddle) {
    const Box clear{0, 0, 620, 500};
    const std::vector<Color4B> pixels = capture(clear);
    for (const Color4B& c : pixels)
        ASSERT_TRUE(c.b > c.r + 40 && c.b > c.g) << c;

    std::vector<bool> seen(pixels.size(), false);
    int pieces = 0;
    int triangles = 0;
    for (int start = 0; start < static_cast<int>(pixels.size()); ++start) {
        if (seen[start])
            continue;
        const auto sameAsStart = [&](int next) { return sameColour(pixels[next], pixels[start]); };
        const std::vector<int> piece = flood(start, clear, false, sameAsStart, seen);
        const Box box = extent(piece, clear);
        if (box.left == 0 || box.bottom == 0 || box.right == clear.width() || box.top == clear.height())
            continue; // cut by the edge of the area looked at
        ++pieces;
        const double fill = double(piece.size()) / (double(box.width()) * box.height());
        if (fill > 0.42 && fill < 0.62 && box.width() >= 40 && box.height() >= 40)
            ++triangles;
    }
    EXPECT_GE(pieces, 30);
    EXPECT_GE(triangles, pieces * 9 / 10) << pieces << " pieces";

    const auto meanBrightness = [&](const Box& box) {
        long sum = 0;
        for (const Color4B& c : capture(box))
            sum += brightness(c);
        return sum / (box.width() * box.height());
    };
    const long lowerMiddle = meanBrightness(Box{560, 0, 720, 80});
    EXPECT_GT(lowerMiddle, meanBrightness(Box{0, 740, 160, 800}) + 60);
    EXPECT_GT(lowerMiddle, meanBrightness(Box{1120, 740, 1280, 800}) + 60);
}

class PlayButtonWindow : public WaitingScreenWindow {
protected:
    // What the button adds to the frame: the pixels that change when it is hidden.
    void findButton() {
        shown = capture(kButtonAndShine);
        layer->getPlayButton()->setVisible(false);
        const std::vector<Color4B> hidden = capture(kButtonAndShine);
        layer->getPlayButton()->setVisible(true);
        button.assign(shown.size(), false);
        for (size_t index = 0; index < shown.size(); ++index)
            button[index] = !sameColour(shown[index], hidden[index]);
    }
    // The first and last column of the button in a row of the box (y from the box's bottom), or
    // an empty span.
    std::pair<int, int> span(int y) const {
        int first = kButtonAndShine.width();
        int last = -1;
        for (int x = 0; x < kButtonAndShine.width(); ++x)
            if (button[size_t(y) * kButtonAndShine.width() + x]) {
                first = std::min(first, x);
                last = x;
            }
        return {first, last};
    }

    std::vector<Color4B> shown;
    Mask button;
};

// Wide and round below, drawn out to a point at the top.
TEST_F(PlayButtonWindow, IsADropPointingUp) {
    findButton();
    int top = -1, bottom = -1, widestRow = -1, widest = 0;
    for (int y = 0; y < kButtonAndShine.height(); ++y) {
        const std::pair<int, int> row = span(y);
        if (row.second < 0)
            continue;
        if (bottom < 0)
            bottom = y;
        top = y;
        if (row.second - row.first + 1 > widest) {
            widest = row.second - row.first + 1;
            widestRow = y;
        }
    }
    ASSERT_GT(widest, 300);
    EXPECT_LT(widestRow, (top + bottom) / 2);
    EXPECT_GT(top - widestRow, widest * 13 / 20) << "a circle's top is half its width above its widest row";
    const std::pair<int, int> nearTip = span(top - 10);
    EXPECT_LT(nearTip.second - nearTip.first + 1, widest / 10);
    EXPECT_NEAR((nearTip.first + nearTip.second) / 2.0, kButtonAndShine.width() / 2.0, 4.0);
}

// The light marks on the button are four letters side by side; the first and the third enclose
// a counter (P, A), the second and the fourth do not (L, Y).
TEST_F(PlayButtonWindow, CarriesTheWordPlay) {
    findButton();
    Mask light(shown.size(), false);
    for (size_t index = 0; index < shown.size(); ++index)
        light[index] = button[index] && shown[index].r > 200 && shown[index].g > 200 && shown[index].b > 200;
    std::vector<std::vector<int>> letters;
    for (std::vector<int>& part : components(light, kButtonAndShine, true))
        if (part.size() >= 30)
            letters.push_back(std::move(part));
    ASSERT_EQ(letters.size(), 4u);
    std::sort(letters.begin(), letters.end(), [](const std::vector<int>& a, const std::vector<int>& b) {
        return extent(a, kButtonAndShine).left < extent(b, kButtonAndShine).left;
    });
    const Box first = extent(letters[0], kButtonAndShine);
    for (size_t index = 0; index < letters.size(); ++index) {
        SCOPED_TRACE(index);
        const Box box = extent(letters[index], kButtonAndShine);
        EXPECT_GE(box.height(), 40);
        EXPECT_LE(std::abs(box.bottom - first.bottom), 8);
        EXPECT_LE(std::abs(box.top - first.top), 8);
        if (index > 0) {
            EXPECT_GT(box.left, extent(letters[index - 1], kButtonAndShine).right);
        }
        const int counter = enclosedPixels(letters[index], kButtonAndShine);
        if (index % 2 == 0) {
            EXPECT_GT(counter, 40);
        } else {
            EXPECT_EQ(counter, 0);
        }
    }
}

// Once the shine has faded in, the frame is lighter in a band around the button's outline and
// nowhere else; the button itself is untouched.
TEST_F(PlayButtonWindow, ShineIsARingAroundTheOutline) {
    findButton();
    testkit::FrameStepper(0.1f).step(19);
    const std::vector<Color4B> glowing = capture(kButtonAndShine);
    const int width = kButtonAndShine.width();
    const auto nearButton = [&](int x, int y, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < kButtonAndShine.height() &&
                    button[size_t(ny) * width + nx])
                    return true;
            }
        return false;
    };
    int lighter = 0;
    for (size_t index = 0; index < shown.size(); ++index) {
        if (sameColour(glowing[index], shown[index]))
            continue;
        const int x = static_cast<int>(index) % width;
        const int y = static_cast<int>(index) / width;
        ASSERT_FALSE(button[index]) << "the button changed at " << x << ", " << y;
        ASSERT_TRUE(nearButton(x, y, 16)) << "glow far from the outline at " << x << ", " << y;
        EXPECT_GT(brightness(glowing[index]), brightness(shown[index]));
        ++lighter;
    }
    // All the way round: above the tip, beside the widest part and below the bottom.
    const int centreX = width / 2;
    const auto glowsAt = [&](int x, int y) {
        const size_t index = size_t(y) * width + x;
        return !button[index] && brightness(glowing[index]) > brightness(shown[index]) + 60;
    };
    const auto glowsAlong = [&](int x, int y, int dx, int dy) {
        for (int step = 0; step < 60; ++step)
            if (glowsAt(x + dx * step, y + dy * step))
                return true;
        return false;
    };
    const int middleY = 400 - kButtonAndShine.bottom;
    EXPECT_TRUE(glowsAlong(centreX, kButtonAndShine.height() - 1, 0, -1)) << "above the tip";
    EXPECT_TRUE(glowsAlong(centreX, 0, 0, 1)) << "below the bottom";
    EXPECT_TRUE(glowsAlong(0, middleY - 54, 1, 0)) << "left";
    EXPECT_TRUE(glowsAlong(width - 1, middleY - 54, -1, 0)) << "right";
    EXPECT_GT(lighter, 5000);
}

} // namespace
