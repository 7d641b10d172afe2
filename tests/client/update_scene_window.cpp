// The update scene in a real window (Xvfb in CI) in the middle of an update: the first of two
// packages is downloaded and unpacked while the second hangs on the fault server, so the pill
// stands at 50 %. Checks pixel facts of the drawn frame (background picture, pill over the
// painted track up to its width, the bar without a picture) and keeps a screenshot beside the
// test program.
#include "tests/client/auto_update_support.h"

#include "client/updater/Md5.h"
#include "engine/base/Utils.h"
#include "tests/kit/Display.h"
#include "tests/kit/FaultServer.h"
#include "tests/kit/PatchList.h"
#include "tests/kit/PixelReader.h"
#include "tests/kit/RandomBytes.h"
#include "tests/kit/ZipBuilder.h"

using namespace autoupdatetest;
using cocos2d::Color4B;
using cocos2d::Vec2;
using testkit::FaultReply;
using testkit::randomBytes;

namespace {

const Color4B kPillGreen(95, 215, 125, 255);
const Color4B kMoon(255, 243, 200, 255);

std::string zipOf(const std::string& name, const std::string& contents) {
    testkit::TempFolder folder("zant-au-zip");
    testkit::writeZip(folder.path() + "p.zip", {{name, contents}}, true);
    return testkit::readFile(folder.path() + "p.zip");
}

testkit::PatchPackage listEntry(int serial, const std::string& name, const std::string& bytes) {
    return {serial, name, zant::md5Hex(bytes.data(), bytes.size(), true), bytes.size()};
}

bool isGreen(const Color4B& c) {
    return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 50;
}

struct SceneCase {
    const char* name;
    const char* removed; // a file of the sample left out, or nullptr
    bool picture;        // the background picture is shown
    int pillTolerance;   // how close the pill is to its green
};

class SceneWindow : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneWindow, MidUpdateFrame) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    const SceneCase& c = GetParam();
    UpdateWorld world(true, cocos2d::Size(540, 960));
    ASSERT_FALSE(world.view->isHeadless());
    if (c.removed)
        world.removeGame(c.removed);

    // Two packages of exactly the same size: the first arrives and is unpacked, the second never comes.
    const std::string two = zipOf("res/p2.bin", randomBytes(64 * 1024, 2));
    const std::string three = zipOf("res/p3.bin", randomBytes(64 * 1024, 3));
    testkit::FaultServer server;
    server.route("/gw", FaultReply::ok("{\"Res\": \"" + server.url("/list.json") + "\"}"));
    server.route("/list.json", FaultReply::ok(testkit::patchListJson(
                                   "abc", {listEntry(2, "p2.zip", two), listEntry(3, "p3.zip", three)})));
    server.route("/p2.zip", FaultReply::ok(two));
    server.route("/p3.zip", FaultReply::headersThenStall(three));
    world.writeGame("rova/ResSignSn", "abc 1");
    world.writeGame("rova/gateway", server.url("/gw"));

    world.start();
    testkit::PixelReader before;
    ASSERT_TRUE(before.captureFrame());
    zant::AutoUpdate* updater = UpdateWorld::updater();
    ASSERT_TRUE(world.stepUntil([&] { return updater->getProgress().shownPercent() >= 50; }, milliseconds(20000)))
        << world.statusText();
    world.step(2);
    EXPECT_EQ(updater->getProgress().shownPercent(), 50);
    EXPECT_EQ(world.alert().button, nullptr);

    bool saved = false;
    const std::string shot = testkit::executableFolder() + "update_scene_" + c.name + ".png";
    cocos2d::utils::captureScreen([&saved](bool succeed, const std::string&) { saved = succeed; }, shot);
    testkit::PixelReader during;
    ASSERT_TRUE(during.captureFrame());
    world.stepUntil([&] { return saved; }, milliseconds(2000));
    EXPECT_TRUE(saved) << shot;

    const zant::PillGeometry& pill = updater->getScene().getPill();
    const float y = pill.bottom + pill.height * 0.3f;
    const Vec2 start(pill.left + pill.height, y);
    const Vec2 insideEnd(pill.left + pill.maxWidth * 0.5f - pill.height, y);
    const Vec2 pastEnd(pill.left + pill.maxWidth * 0.5f + pill.height, y);
    EXPECT_FALSE(isGreen(before.pixelAt(start))) << before.pixelAt(start);
    EXPECT_TRUE(testkit::PixelReader::near(during.pixelAt(start), kPillGreen, c.pillTolerance))
        << during.pixelAt(start);
    EXPECT_TRUE(testkit::PixelReader::near(during.pixelAt(insideEnd), kPillGreen, c.pillTolerance))
        << during.pixelAt(insideEnd);
    EXPECT_FALSE(isGreen(during.pixelAt(pastEnd))) << during.pixelAt(pastEnd);

    // The moon of the sample picture, where the picture covering the visible area puts it.
    const cocos2d::Size visible = world.director()->getVisibleSize();
    const float scale = std::max(visible.width / 720.0f, visible.height / 1280.0f);
    const Vec2 moon(visible.width / 2 + (540 - 360) * scale, visible.height / 2 + (640 - 300) * scale);
    if (c.picture) {
        EXPECT_TRUE(testkit::PixelReader::near(during.pixelAt(moon), kMoon, 24)) << during.pixelAt(moon);
    } else {
        EXPECT_TRUE(testkit::PixelReader::near(during.pixelAt(moon), Color4B(20, 20, 80, 255), 3))
            << during.pixelAt(moon);
    }
}

INSTANTIATE_TEST_SUITE_P(UpdateScene, SceneWindow,
                         ::testing::Values(SceneCase{"pill_image", nullptr, true, 24},
                                           SceneCase{"drawn_pill", "autoupdate/loadingbar.png", true, 4},
                                           SceneCase{"plain_bar", "autoupdate/bg.jpg", false, 4}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// The alert in the window: the parchment box in the middle of the screen, and its button
// pressed through the window's mouse path.
TEST(UpdateAlertWindow, AlertIsDrawnAndItsButtonRetries) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    UpdateWorld world(true, cocos2d::Size(540, 960));
    testkit::FaultServer server;
    server.route("/gw", FaultReply::withStatus(502));
    world.writeGame("rova/gateway", server.url("/gw"));
    world.start();
    ASSERT_TRUE(world.stepUntil([&] { return world.alert().button != nullptr; }));

    testkit::PixelReader frame;
    ASSERT_TRUE(frame.captureFrame());
    bool saved = false;
    cocos2d::utils::captureScreen([&saved](bool succeed, const std::string&) { saved = succeed; },
                                  testkit::executableFolder() + "update_scene_alert.png");
    world.stepUntil([&] { return saved; }, milliseconds(2000));
    const cocos2d::Size win = world.director()->getWinSize();
    const Vec2 panel(win.width / 2 - 270, win.height / 2);
    EXPECT_TRUE(testkit::PixelReader::near(frame.pixelAt(panel), Color4B(246, 231, 193, 255), 6))
        << frame.pixelAt(panel);

    server.route("/gw", FaultReply::ok(R"({"Res": ""})"));
    ASSERT_TRUE(world.clickRetry());
    ASSERT_TRUE(world.waitForCompletion());
    EXPECT_EQ(server.requests().size(), 2u);
}

} // namespace
