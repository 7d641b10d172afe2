// The layout reader: the sample game's update layout gives the widgets the update scene looks
// up; every field of the format lands on its widget; broken files give null and a log line that
// says where, never a crash; missing pictures and unknown fields are reported and skipped.

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/engine/render_support.h"
#include "tests/kit/LogCapture.h"

#include <string>
#include <vector>

using namespace cocos2d;
using namespace cocos2d::ui;
using cocostudio::GUIReader;

namespace {

// Layout files are written into a temporary folder that is added to the search paths, so bare
// names like pic.png resolve there. The fixture's 30x20 picture fixes the sizes that image-sized
// widgets are expected to have.
class LayoutReader : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths are saved here because tests add the folder and sometimes the sample
        // directory. TearDown puts the saved list back.
        saved = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(files.path(), true);
        // This is the picture that every layout in these tests refers to. Its 30x20 size is what
        // ImageView and Button report when no size is given.
        rendertest::writeSolidPng(files.path() + "pic.png", 30, 20, rendertest::kRed);
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(saved);
        // Textures are cached by name. Without this, pic.png loaded by one test could be served to
        // a later test whose folder has been deleted.
        TextureCache::getInstance()->removeAllTextures();
        Director::getInstance()->mainLoop(1.0f / 60.0f); // lets the pool free what the tests made
    }

    // A new layout file in the temporary folder holding this root widget.
    std::string layoutWith(const std::string& root) {
        // The counter keeps file names unique within a test. The header always carries format
        // "zant-layout" and version 1, which BrokenFilesGiveNullAndSayWhere shows the reader
        // requires, so only the root varies.
        const std::string name = "layout" + std::to_string(++_layouts) + ".json";
        files.write(name, R"({"format": "zant-layout", "version": 1, "root": )" + root + "}");
        return name;
    }

    // This returns null when the file cannot be used, and the reasons go to the log.
    Widget* read(const std::string& name) { return GUIReader::getInstance()->widgetFromJsonFile(name.c_str()); }

    testkit::TempFolder files{"zant-layout"};
    std::vector<std::string> saved;

private:
    // The count of layouts written so far in this test, used only to name the files.
    int _layouts = 0;
};

// The sample root is 750x1334, the same portrait design as the NO_BORDER row of the
// design-resolution table.
TEST_F(LayoutReader, SampleUpdateLayoutHasTheWidgetsTheUpdateSceneUses) {
    FileUtils::getInstance()->addSearchPath(ZANT_SOURCE_DIR "/sample", true);
    testkit::LogCapture log;
    Widget* root = read("autoupdate/autoupdate.json");
    ASSERT_NE(root, nullptr);
    // On failure, the first logged line is shown to say what the reader complained about.
    EXPECT_EQ(log.count("GUIReader"), 0u) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_EQ(root->getContentSize(), Size(750, 1334));
    EXPECT_EQ(root->getPosition(), Vec2::ZERO);
    EXPECT_FALSE(root->isTouchEnabled()) << "the root must not take the alert button's touches";

    // The dynamic_cast checks the widget's class as well as its name, because a widget of the
    // wrong class gives null.
    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(root, "bar_process"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getFileName(), "autoupdate/loadingbar.png");
    auto* message = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "lbl_msg"));
    ASSERT_NE(message, nullptr);
    auto* background = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "bg"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getFileName(), "autoupdate/bg.jpg");

    // What the scene then does with them.
    message->setString("Đang kiểm tra cập nhật...");
    // A width over 100 shows that the non-ASCII text was actually laid out, not left empty.
    EXPECT_GT(message->getContentSize().width, 100);
    bar->setPercent(100);
    EXPECT_EQ(bar->getPercent(), 100);
}

TEST_F(LayoutReader, SampleUpdatePicturesLoad) {
    FileUtils::getInstance()->addSearchPath(ZANT_SOURCE_DIR "/sample", true);
    const struct {
        const char* file;
        Size size;
    } pictures[] = {
        {"autoupdate/bg.jpg", Size(720, 1280)},           {"autoupdate/loadingbar.png", Size(64, 32)},
        {"autoupdate/alert_bg.png", Size(120, 120)},      {"autoupdate/alert_btn.png", Size(200, 64)},
        {"autoupdate/alert_btn_down.png", Size(200, 64)},
    };
    // ASSERT stops at the first picture that fails to load, so a later size mismatch is never
    // confused with a missing file.
    for (const auto& picture : pictures) {
        Texture2D* texture = TextureCache::getInstance()->addImage(picture.file);
        ASSERT_NE(texture, nullptr) << picture.file;
        EXPECT_EQ(texture->getContentSize(), picture.size) << picture.file;
    }
}

// One layout sets every field the format supports, on each of the supported classes. A nested
// child checks that the reader recurses.
TEST_F(LayoutReader, FieldsLandOnTheirWidgets) {
    const std::string file = layoutWith(R"({
        "class": "Layout", "name": "root", "size": [300, 200], "backgroundColor": [1, 2, 3, 128],
        "children": [
          {"class": "ImageView", "name": "img", "image": "pic.png", "position": [10, 20], "anchor": [0, 1],
           "visible": false, "zOrder": 4, "tag": 9, "opacity": 100, "color": [10, 20, 30], "scale": [2, 3],
           "rotation": 45},
          {"class": "LoadingBar", "name": "bar", "texture": "pic.png", "percent": 42.5, "direction": "right",
           "scale9": true, "capInsets": [1, 2, 3, 4], "size": [120, 10]},
          {"class": "Text", "name": "txt", "text": "Thử lại", "fontName": "serif", "fontSize": 31,
           "textColor": [63, 33, 4], "hAlign": "center", "vAlign": "bottom", "outline": {"size": 2}},
          {"class": "Button", "name": "btn", "normal": "pic.png", "pressed": "pic.png", "title": "OK",
           "titleFontSize": 25, "titleColor": [1, 2, 3], "enabled": false},
          {"class": "Widget", "name": "box", "size": [5, 6], "touchEnabled": true,
           "children": [{"class": "Text", "name": "nested", "text": "deep"}]}
        ]})");
    testkit::LogCapture log;
    Widget* root = read(file);
    ASSERT_NE(root, nullptr);
    // The stream after the expectation is built only when it fails. front() is therefore reached
    // only when there is at least one line.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    auto* layout = dynamic_cast<Layout*>(root);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getContentSize(), Size(300, 200));
    EXPECT_EQ(layout->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(layout->getBackGroundColor(), Color3B(1, 2, 3));
    EXPECT_EQ(layout->getBackGroundColorOpacity(), 128);
    // There are five direct children. "nested" is a grandchild under "box" and is not counted
    // here.
    ASSERT_EQ(root->getChildrenCount(), 5);

    auto* img = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "img"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getFileName(), "pic.png");
    // No size is given for the image, so it takes the 30x20 size of pic.png.
    EXPECT_EQ(img->getContentSize(), Size(30, 20));
    EXPECT_EQ(img->getPosition(), Vec2(10, 20));
    EXPECT_EQ(img->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FALSE(img->isVisible());
    EXPECT_EQ(img->getLocalZOrder(), 4);
    EXPECT_EQ(img->getTag(), 9);
    EXPECT_EQ(img->getOpacity(), 100);
    EXPECT_EQ(img->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(img->getScaleX(), 2);
    EXPECT_EQ(img->getScaleY(), 3);
    EXPECT_EQ(img->getRotation(), 45);

    auto* bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(root, "bar"));
    ASSERT_NE(bar, nullptr);
    // 42.5 is exact in a float, so an exact comparison is enough.
    EXPECT_EQ(bar->getPercent(), 42.5f);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_TRUE(bar->isScale9Enabled());
    EXPECT_EQ(bar->getCapInsets(), Rect(1, 2, 3, 4));
    // With scale9 on, the given 120x10 size is kept instead of the picture's size.
    EXPECT_EQ(bar->getContentSize(), Size(120, 10));

    auto* txt = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "txt"));
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->getString(), "Thử lại");
    EXPECT_EQ(txt->getFontName(), "serif");
    EXPECT_EQ(txt->getFontSize(), 31);
    // Only three components are given, so alpha is expected to be 255.
    EXPECT_EQ(txt->getTextColor(), Color4B(63, 33, 4, 255));
    EXPECT_EQ(txt->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(txt->getTextVerticalAlignment(), TextVAlignment::BOTTOM);

    auto* btn = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn"));
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->getTitleText(), "OK");
    EXPECT_EQ(btn->getTitleFontSize(), 25);
    EXPECT_EQ(btn->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_FALSE(btn->isEnabled());
    // The button has no size field and takes the size of its normal picture.
    EXPECT_EQ(btn->getContentSize(), Size(30, 20));

    Widget* box = Helper::seekWidgetByName(root, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTouchEnabled());
    EXPECT_EQ(box->getContentSize(), Size(5, 6));
    // seekWidgetByName finds "nested" below "box", so lookup goes deeper than one level.
    EXPECT_NE(dynamic_cast<Text*>(Helper::seekWidgetByName(root, "nested")), nullptr);
}

TEST_F(LayoutReader, BrokenFilesGiveNullAndSayWhere) {
    files.write("not-json.json", R"({"format": "zant-layout", "version": 1, "root": {"class": )");
    files.write("empty.json", "");
    files.write("array.json", "[1, 2]");
    files.write("other-format.json", R"({"widgetTree": {}})");
    files.write("new-version.json", R"({"format": "zant-layout", "version": 2, "root": {"class": "Widget"}})");
    files.write("no-root.json", R"({"format": "zant-layout", "version": 1})");
    std::string deep = R"({"class": "Widget"})";
    // Each pass wraps the previous document, giving the innermost widget plus 100 levels of
    // parents. That depth is expected to be refused.
    for (int i = 0; i < 100; ++i)
        deep = R"({"class": "Widget", "children": [)" + deep + "]}";
    // Each case pairs a file with a fragment the log must contain. The fragments show that errors
    // are reported by JSON path, such as root.children[0].children[0].text.
    const struct {
        const char* name;
        std::string file;
        const char* logged;
    } cases[] = {
        {"missing file", "no-such-layout.json", "not found"},
        {"malformed JSON", "not-json.json", "not valid JSON"},
        {"empty file", "empty.json", "not valid JSON"},
        {"not an object", "array.json", "document: expected an object"},
        {"another format", "other-format.json", "format: expected \"zant-layout\""},
        {"unknown version", "new-version.json", "version: expected 1"},
        {"no root", "no-root.json", "root: missing"},
        {"root not an object", layoutWith("[]"), "root: expected a widget object"},
        {"no class", layoutWith(R"({"name": "x"})"), "root.class: expected a string"},
        {"class not a string", layoutWith(R"({"class": 3})"), "root.class: expected a string"},
        {"unknown class", layoutWith(R"({"class": "ScrollView"})"), "unknown class \"ScrollView\""},
        {"position a string", layoutWith(R"({"class": "Widget", "position": "10,20"})"),
         "root.position: expected [x, y]"},
        {"position too short", layoutWith(R"({"class": "Widget", "position": [1]})"), "root.position"},
        {"negative size", layoutWith(R"({"class": "Widget", "size": [-1, 5]})"), "root.size"},
        {"visible a number", layoutWith(R"({"class": "Widget", "visible": 1})"),
         "root.visible: expected true or false"},
        {"colour out of range", layoutWith(R"({"class": "Widget", "color": [0, 0, 256]})"), "root.color"},
        {"opacity too big", layoutWith(R"({"class": "Widget", "opacity": 300})"), "root.opacity"},
        {"image not a string", layoutWith(R"({"class": "ImageView", "image": 5})"), "root.image: expected a string"},
        {"percent a string", layoutWith(R"({"class": "LoadingBar", "percent": "50"})"), "root.percent"},
        {"unknown direction", layoutWith(R"({"class": "LoadingBar", "direction": "up"})"), "root.direction"},
        {"zero font size", layoutWith(R"({"class": "Text", "fontSize": 0})"), "root.fontSize"},
        {"outline without size", layoutWith(R"({"class": "Text", "outline": {"color": [0, 0, 0]}})"), "root.outline"},
        {"children not an array", layoutWith(R"({"class": "Layout", "children": {}})"),
         "root.children: expected an array"},
        {"bad child", layoutWith(R"({"class": "Layout", "children": [{"class": "Text"}, 7]})"), "root.children[1]"},
        {"bad grandchild field",
         layoutWith(
             R"({"class": "Layout", "children": [{"class": "Layout", "children": [{"class": "Text", "text": 1}]}]})"),
         "root.children[0].children[0].text"},
        {"nested too deep", layoutWith(deep), "nested too deep"},
    };
    // Each case gets its own log capture, so lines from earlier cases cannot satisfy its checks.
    // Every message must also name the file.
    for (const auto& c : cases) {
        testkit::LogCapture log;
        EXPECT_EQ(read(c.file), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.logged))
            << c.name << ": " << (log.lines().empty() ? "(no log)" : log.lines().back());
        EXPECT_TRUE(log.contains(c.file)) << c.name << ": the file is named";
    }
    testkit::LogCapture log;
    // A null name and an empty name are each refused and logged once, giving a count of 2.
    EXPECT_EQ(GUIReader::getInstance()->widgetFromJsonFile(nullptr), nullptr);
    EXPECT_EQ(GUIReader::getInstance()->widgetFromJsonFile(""), nullptr);
    EXPECT_EQ(log.count("no layout file name"), 2u);
}

// "colour" is not the Layout field "color", and "text" is not a Button field, so both are expected
// to be logged and skipped. The two missing pictures are logged while the widgets are still built.
TEST_F(LayoutReader, MissingPicturesAndUnknownFieldsAreReportedNotFatal) {
    const std::string file = layoutWith(R"({
        "class": "Layout", "name": "root", "colour": [1, 2, 3],
        "children": [
          {"class": "ImageView", "name": "img", "image": "gone.png"},
          {"class": "Button", "name": "btn", "normal": "pic.png", "pressed": "gone-too.png", "text": "x"}
        ]})");
    testkit::LogCapture log;
    Widget* root = read(file);
    ASSERT_NE(root, nullptr);
    auto* img = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "img"));
    ASSERT_NE(img, nullptr);
    // The image's picture could not be loaded, so it keeps no file name.
    EXPECT_TRUE(img->getFileName().empty());
    EXPECT_TRUE(log.contains("root.children[0].image: picture 'gone.png' cannot be loaded"));
    EXPECT_TRUE(log.contains("root.children[1].pressed: picture 'gone-too.png' cannot be loaded"));
    EXPECT_TRUE(log.contains("root.colour: not a field of Layout"));
    EXPECT_TRUE(log.contains("root.children[1].text: not a field of Button"));
    auto* btn = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn"));
    ASSERT_NE(btn, nullptr);
    // Only the pressed picture is missing, so the button still takes its 30x20 size from the
    // normal picture.
    EXPECT_EQ(btn->getContentSize(), Size(30, 20)) << "the normal picture still loaded";
}

} // namespace
