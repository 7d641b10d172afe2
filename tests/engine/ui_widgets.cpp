// Widgets without a screen: buttons pressed through the mouse path (a click is a press and a
// release on the button), sizes that follow pictures and text, and the widget-tree search.
// Headless: the view's sizes are all the touches need.

#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/engine/headless_stage.h"
#include "tests/engine/render_support.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TouchInjector.h"

#include <string>
#include <vector>

using namespace cocos2d;
using namespace cocos2d::ui;
using testkit::TouchInjector;

namespace {

// Any type other than the three named ones, CANCELED included, maps to "canceled". These strings
// are what the event lists are compared against.
const char* eventName(Widget::TouchEventType type) {
    switch (type) {
    case Widget::TouchEventType::BEGAN:
        return "began";
    case Widget::TouchEventType::MOVED:
        return "moved";
    case Widget::TouchEventType::ENDED:
        return "ended";
    default:
        return "canceled";
    }
}

class Widgets : public enginetest::HeadlessStage {
protected:
    void SetUp() override {
        HeadlessStage::SetUp();
        // If the base setup failed fatally, the stage is not usable, so no files are written and
        // no search paths are changed.
        if (HasFatalFailure())
            return;
        // The paths are saved so TearDown can put them back. The temporary folder goes in front,
        // so "button.png" resolves to the picture written just below.
        saved = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(files.path(), true);
        // Both pictures are 80 x 40. The size checks below expect exactly this.
        rendertest::writeSolidPng(files.path() + "button.png", 80, 40, rendertest::kRed);
        rendertest::writeSolidPng(files.path() + "button_down.png", 80, 40, rendertest::kBlue);
    }
    void TearDown() override {
        // The stage is taken down first. Dropping cached textures then makes the next test load
        // its pictures again from its own folder rather than reuse ones cached here.
        HeadlessStage::TearDown();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(saved);
    }

    // An 80 x 40 button centred at (100, 80) that records its events and clicks.
    Button* addButton(Node* parent, std::vector<std::string>& events, int& clicks) {
        Button* button = Button::create("button.png", "button_down.png");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_NE(button, nullptr);
        button->setPosition(Vec2(100, 80));
        button->addTouchEventListener(
            [&events](Ref*, Widget::TouchEventType type) { events.push_back(eventName(type)); });
        // The click listener is separate from the touch listener. Tests count clicks apart from
        // the event list, since a began/ended pair alone does not prove a click.
        button->addClickEventListener([&clicks](Ref*) { ++clicks; });
        parent->addChild(button);
        return button;
    }

    testkit::TempFolder files{"zant-widgets"};
    std::vector<std::string> saved;
    TouchInjector touch;
};

TEST_F(Widgets, ButtonClicksOncePerPressAndReleaseOnIt) {
    // The button spans x 60..140 and y 60..100. (130, 95) is inside it, and (100, 130) is above
    // it.
    const Vec2 inside(100, 80), otherInside(130, 95), outside(100, 130);
    const struct {
        const char* name;
        std::vector<Vec2> path; // press at the first point, move through the middle ones, release at the last
        int clicks;
        std::vector<std::string> events;
    } cases[] = {
        {"click", {inside, inside}, 1, {"began", "ended"}},
        {"released elsewhere on it", {inside, otherInside, otherInside}, 1, {"began", "moved", "ended"}},
        {"released outside", {inside, outside}, 0, {"began", "canceled"}},
        {"dragged out and released there", {inside, outside, outside}, 0, {"began", "moved", "canceled"}},
        {"dragged out and back", {inside, outside, inside, inside}, 1, {"began", "moved", "moved", "ended"}},
        {"pressed outside", {outside, inside, inside}, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> events;
        int clicks = 0;
        Button* button = addButton(scene, events, clicks);
        touch.press(c.path.front());
        // Only the middle points become moves. {inside, outside} is a press and a release with no
        // move, giving began then canceled.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            touch.move(c.path[i]);
        touch.release(c.path.back());
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_FALSE(button->isHighlighted()) << c.name;
        // Each case's button is removed so that the next one, at the same spot, is the only one
        // there.
        button->removeFromParent();
    }
}

TEST_F(Widgets, ButtonIsHighlightedOnlyWhileTheTouchIsOnIt) {
    std::vector<std::string> events;
    int clicks = 0;
    Button* button = addButton(scene, events, clicks);
    touch.press(Vec2(100, 80));
    EXPECT_TRUE(button->isHighlighted());
    // (100, 150) is off the button, so the highlight goes while the touch is still held. It comes
    // back at (110, 85).
    touch.move(Vec2(100, 150));
    EXPECT_FALSE(button->isHighlighted());
    touch.move(Vec2(110, 85));
    EXPECT_TRUE(button->isHighlighted());
    touch.release(Vec2(110, 85));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, DisabledHiddenOrUntouchableButtonsDoNotClick) {
    const struct {
        const char* name;
        // Captureless lambdas in the table convert to this plain function pointer.
        void (*change)(Button* button, Node* holder);
    } cases[] = {
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }},
        {"parent hidden", [](Button*, Node* holder) { holder->setVisible(false); }},
        {"touch off", [](Button* b, Node*) { b->setTouchEnabled(false); }},
    };
    for (const auto& c : cases) {
        // A fresh Layout holds each case's button, and removing the holder at the end takes the
        // button with it.
        Layout* holder = Layout::create();
        scene->addChild(holder);
        std::vector<std::string> events;
        int clicks = 0;
        Button* button = addButton(holder, events, clicks);
        c.change(button, holder);
        touch.click(Vec2(100, 80));
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_TRUE(events.empty()) << c.name;
        holder->removeFromParent();
    }
}

TEST_F(Widgets, TopButtonSwallowsTheClick) {
    std::vector<std::string> lowerEvents, upperEvents;
    int lowerClicks = 0, upperClicks = 0;
    addButton(scene, lowerEvents, lowerClicks);
    // Both buttons are at the same place. The one added second gets the click, and the test
    // asserts that the lower one does not.
    addButton(scene, upperEvents, upperClicks);
    touch.click(Vec2(100, 80));
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
}

// The alert's way of closing: the click removes the button's own holder from the scene.
TEST_F(Widgets, ClickMayRemoveTheButtonItself) {
    Node* holder = Node::create();
    scene->addChild(holder);
    std::vector<std::string> events;
    int clicks = 0;
    Button* button = addButton(holder, events, clicks);
    // This replaces the click listener set by addButton: one click leaves clicks at 1, not 2.
    button->addClickEventListener([&clicks, holder](Ref*) {
        ++clicks;
        holder->removeFromParent();
    });
    director()->mainLoop(1.0f / 60.0f); // the pool lets go: the scene alone holds the button
    touch.click(Vec2(100, 80));
    EXPECT_EQ(clicks, 1);
    // The click removed the holder, so the scene has no children left.
    EXPECT_EQ(scene->getChildrenCount(), 0);
    touch.click(Vec2(100, 80));
    EXPECT_EQ(clicks, 1) << "a removed button hears nothing more";
}

TEST_F(Widgets, SizesFollowPicturesAndTextUntilASizeIsGiven) {
    ImageView* image = ImageView::create("button.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(80, 40));
    image->setContentSize(Size(10, 10));
    // While the widget adapts to its picture, a given size is not applied but is kept. Turning
    // adapting off then shows 10 x 10.
    EXPECT_EQ(image->getContentSize(), Size(80, 40)) << "follows the picture while ignoring the size";
    image->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(image->getContentSize(), Size(10, 10)) << "the remembered size";

    Button* button = Button::create("button.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(80, 40));
    EXPECT_TRUE(button->isTouchEnabled());
    // A non-ASCII title is read back unchanged.
    button->setTitleText("Thử lại");
    button->setTitleFontSize(25);
    button->setTitleColor(Color3B(63, 33, 4));
    EXPECT_EQ(button->getTitleText(), "Thử lại");
    EXPECT_EQ(button->getTitleFontSize(), 25);
    EXPECT_EQ(button->getTitleColor(), Color3B(63, 33, 4));
    // The title renders wider than 40, yet the button keeps its picture's 80 x 40.
    EXPECT_GT(button->getTitleRenderer()->getContentSize().width, 40);
    EXPECT_EQ(button->getContentSize(), Size(80, 40)) << "the picture decides, not the title";

    Text* text = Text::create("abc", "sans-serif", 20);
    ASSERT_NE(text, nullptr);
    const Size small = text->getContentSize();
    text->setString("abc def ghi");
    EXPECT_GT(text->getContentSize().width, small.width);
    text->setFontSize(40);
    // Doubling the font from 20 to 40 must raise the height by more than 1.8 times the small size.
    EXPECT_GT(text->getContentSize().height, small.height * 1.8f);
    text->ignoreContentAdaptWithSize(false);
    // Once adapting is off, the given size is kept, and the renderer lays the text out within 60 x
    // 200.
    text->setContentSize(Size(60, 200));
    EXPECT_EQ(text->getContentSize(), Size(60, 200));
    EXPECT_EQ(text->getVirtualRenderer()->getDimensions(), Size(60, 200)) << "text set inside the given size";

    LoadingBar* bar = LoadingBar::create("button.png", 30);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(80, 40));
    EXPECT_EQ(bar->getPercent(), 30);
    // The percent is clamped to 0..100: 150 reads back as 100, and -5 as 0.
    bar->setPercent(150);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0);
}

TEST_F(Widgets, MissingPicturesLeaveEmptyWidgetsAndALogLine) {
    testkit::LogCapture log;
    ImageView* image = ImageView::create("nowhere.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size::ZERO);
    EXPECT_TRUE(image->getFileName().empty());
    EXPECT_TRUE(log.contains("nowhere.png"));
    // PLIST makes the name a sprite frame. None is loaded, so loading fails with a log line about
    // the frame.
    EXPECT_FALSE(image->loadTexture("button.png", Widget::TextureResType::PLIST));
    EXPECT_TRUE(log.contains("sprite frame"));
    Button* button = Button::create("also-missing.png");
    ASSERT_NE(button, nullptr);
    button->setTitleText("OK");
    // With no picture, the button takes its size from the title.
    EXPECT_EQ(button->getContentSize(), button->getTitleRenderer()->getContentSize()) << "the title's size";
    director()->mainLoop(1.0f / 60.0f);
}

TEST_F(Widgets, SeekWidgetByNameSearchesTheWidgetTree) {
    Layout* root = Layout::create();
    root->setName("root");
    Widget* panel = Widget::create();
    panel->setName("panel");
    root->addChild(panel);
    Layout* inner = Layout::create();
    inner->setName("inner");
    panel->addChild(inner);
    Text* deep = Text::create("x", "sans-serif", 10);
    deep->setName("lbl_msg");
    deep->setTag(7);
    inner->addChild(deep);
    Widget* sameName = Widget::create();
    sameName->setName("lbl_msg");
    root->addChild(sameName);
    Node* plain = Node::create();
    root->addChild(plain);
    Widget* underPlainNode = Widget::create();
    // This widget sits under a plain Node, and the search expects not to find it by name.
    underPlainNode->setName("hidden_away");
    plain->addChild(underPlainNode);

    const struct {
        const char* name;
        Widget* expected;
    } cases[] = {
        {"root", root},           {"panel", panel},
        {"inner", inner},         {"lbl_msg", deep}, // depth first: the nested one comes before the later sibling
        {"hidden_away", nullptr}, {"no_such_widget", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Helper::seekWidgetByName(root, c.name), c.expected) << c.name;
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "root"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 7), deep);
    // seekWidgetByName returns a Widget, so the cast is needed to read the text.
    EXPECT_EQ(dynamic_cast<Text*>(Helper::seekWidgetByName(root, "lbl_msg"))->getString(), "x");
}

} // namespace
