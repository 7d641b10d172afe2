// The development waiting screen, headless: layout in both orientations, the status line fed
// by the file-push server, the play button's touch, and the registry's start of the servers.

#include "player/runtime/ConnectWaitLayer.h"

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/TextureCache.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/settings/RuntimeConfigFile.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/TouchInjector.h"
#include "tests/player/loopback_client.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using cocos2d::Vec2;

// Returns the first child in child order with that local z order, or nullptr when none has it.
cocos2d::Node* childWithZ(cocos2d::Node* parent, int z) {
    for (cocos2d::Node* child : parent->getChildren())
        if (child->getLocalZOrder() == z)
            return child;
    return nullptr;
}

// Returns "(no label)" when the child is missing or is not a Label, so a comparison fails with
// readable text instead of crashing.
std::string labelText(cocos2d::Node* parent, int z) {
    auto* label = dynamic_cast<cocos2d::Label*>(childWithZ(parent, z));
    return label ? label->getString() : "(no label)";
}

class ConnectWaitLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the view is created, so the view is made in headless mode.
        setenv("ZANT_HEADLESS", "1", 1);
        // The window is 640 by 400, while the layout is checked in design coordinates.
        view = cocos2d::GLViewImpl::createWithRect("waiting", cocos2d::Rect(0, 0, 640, 400));
        cocos2d::Director::getInstance()->setOpenGLView(view);
        cocos2d::FileUtils::getInstance()->setWritablePath(folder.path());
        RuntimeConfigFile::getInstance()->setBindAddress("127.0.0.1");
    }
    // Resets the director before detaching the view, then destroys the singletons so the next test
    // starts from a new config and no server.
    void TearDown() override {
        testkit::FrameStepper::resetDirector();
        cocos2d::Director::getInstance()->setOpenGLView(nullptr);
        FileServer::destroyInstance();
        RuntimeConfigFile::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath("");
        unsetenv("ZANT_HEADLESS");
    }

    // Wraps the layer in a scene, runs it and steps one frame so that its layout and first update
    // happen before the test reads them.
    ConnectWaitLayer* show() {
        ConnectWaitLayer* layer = ConnectWaitLayer::create();
        cocos2d::Scene* scene = cocos2d::Scene::create();
        scene->addChild(layer);
        cocos2d::Director::getInstance()->runWithScene(scene);
        testkit::FrameStepper().step(1);
        return layer;
    }

    // A member, so log output is captured from SetUp through TearDown.
    testkit::LogCapture log;
    testkit::TempFolder folder{"zant-waiting"};
    cocos2d::GLViewImpl* view = nullptr;
};

TEST_F(ConnectWaitLayerTest, LandscapeLayout) {
    ConnectWaitLayer* layer = show();
    // The design size is 1280 by 800 with exact fit, although the window is only 640 by 400.
    EXPECT_EQ(view->getDesignResolutionSize(), cocos2d::Size(1280, 800));
    EXPECT_EQ(view->getResolutionPolicy(), cocos2d::ResolutionPolicy::EXACT_FIT);
    // The node at z 9000 sits at the centre of the 1280 by 800 design area.
    EXPECT_EQ(childWithZ(layer, 9000)->getPosition(), Vec2(640, 400));
    EXPECT_EQ(layer->getPlayButton()->getPosition(), Vec2(902, 400));
    EXPECT_EQ(layer->getPlayButton()->getContentSize(), cocos2d::Size(452, 544));
    // The node at z 9998 is placed on the play button's centre.
    EXPECT_EQ(childWithZ(layer, 9998)->getPosition(), Vec2(902, 400));
    EXPECT_EQ(labelText(layer, 9001), "IP: 127.0.0.1");
    EXPECT_EQ(childWithZ(layer, 9001)->getPosition(), Vec2(72, 600));
    // find returning 0 means the label starts with this text; the engine version that follows is
    // not checked.
    EXPECT_EQ(labelText(layer, 9002).find("runtimeVersion:2.0 \nengineVersion:"), 0u);
    EXPECT_EQ(labelText(layer, 9003), "waiting for debugger to connect ...");
    EXPECT_EQ(childWithZ(layer, 9003)->getPosition(), Vec2(72, 528));
    // The waiting screen's textures are cached under these keys.
    cocos2d::TextureCache* textures = cocos2d::Director::getInstance()->getTextureCache();
    for (const char* key : {"play_background", "play_enable", "shine"})
        EXPECT_NE(textures->getTextureForKey(key), nullptr) << key;
}

TEST_F(ConnectWaitLayerTest, PortraitLayout) {
    testkit::TempFolder game("zant-waiting-portrait");
    // isLandscape set to false in the game's config switches the layout to portrait.
    game.write("config.json", R"({"init_cfg":{"isLandscape":false}})");
    RuntimeConfigFile::getInstance()->load(game.path() + "config.json");
    ConnectWaitLayer* layer = show();
    // Portrait uses fixed height with a design height of 1280, so the width follows the window's
    // shape.
    EXPECT_EQ(view->getResolutionPolicy(), cocos2d::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1280);
    // In portrait the play button moves to (400, 500), and the node at z 9998 follows it.
    EXPECT_EQ(layer->getPlayButton()->getPosition(), Vec2(400, 500));
    EXPECT_EQ(childWithZ(layer, 9998)->getPosition(), Vec2(400, 500));
}

// The shine rests 0.4 s, then glows up to 200 and beyond over the next 1.6 s.
TEST_F(ConnectWaitLayerTest, ShinePulsesAndStatusFollowsTheTransfer) {
    ConnectWaitLayer* layer = show();
    cocos2d::Node* shine = childWithZ(layer, 9998);
    // Opacity is 0 after the first frame.
    EXPECT_EQ(shine->getOpacity(), 0);
    // 4 frames of 0.1 s reach 0.4 s, the end of the rest, so the opacity is still 0.
    testkit::FrameStepper(0.1f).step(4);
    EXPECT_EQ(shine->getOpacity(), 0);
    // 9 more frames bring the total to 1.3 s, 0.9 s into the glow, where the opacity has reached
    // at least 190.
    testkit::FrameStepper(0.1f).step(9);
    EXPECT_GE(shine->getOpacity(), 190);

    // The layer reads the transfer name from the file-push server on its next frame.
    FileServer::getInstance()->setTransferName("src/app/main.lua");
    testkit::FrameStepper().step(1);
    EXPECT_EQ(layer->getStatusLabel()->getString(), "src/app/main.lua");
}

TEST_F(ConnectWaitLayerTest, PlayButtonStartsTheEntryFile) {
    ProjectSettings settings;
    settings.setProjectDir(folder.path());
    settings.setScriptFile("scene.txt");
    RuntimeEngine::getInstance()->setProjectSettings(settings);
    ConnectWaitLayer* layer = show();
    testkit::TouchInjector touches;
    // A click at (100, 100) is outside the play button: its scale stays at 1 and no entry file is
    // set.
    touches.click(Vec2(100, 100));
    testkit::FrameStepper().step(2);
    EXPECT_EQ(layer->getPlayButton()->getScale(), 1.0f);
    EXPECT_NE(RuntimeConfigFile::getInstance()->getEntryFile(), "scene.txt");

    // Pressing at the button's centre, (902, 400), then stepping 2 frames of 0.025 s shrinks it to
    // between 0.9 and 0.99.
    touches.press(Vec2(902, 400));
    testkit::FrameStepper(0.025f).step(2);
    EXPECT_LT(layer->getPlayButton()->getScale(), 0.99f);
    EXPECT_GE(layer->getPlayButton()->getScale(), 0.9f);
    touches.release(Vec2(902, 400));
    // After release, 4 frames of 0.05 s (0.2 s) bring the scale back to within 0.01 of 1.
    testkit::FrameStepper(0.05f).step(4);
    EXPECT_NEAR(layer->getPlayButton()->getScale(), 1.0f, 0.01f);
    // Releasing on the button sets the entry file from the project settings' script file.
    EXPECT_EQ(RuntimeConfigFile::getInstance()->getEntryFile(), "scene.txt");
    // Launching sets the config file's design size.
    EXPECT_EQ(view->getDesignResolutionSize(), cocos2d::Size(960, 640));
}

// With a debugger set, running the registry starts the console and the file-push server on
// their configured ports and shows the waiting screen.
TEST_F(ConnectWaitLayerTest, RunWithADebuggerStartsTheServers) {
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    // Free ports let the console and the file-push server bind without clashing with other
    // listeners.
    config->setConsolePort(playertest::freePort());
    config->setUploadPort(playertest::freePort());
    ProjectSettings settings;
    // "-debugger codeide" makes run show the waiting screen, and "-listen" gives the address to
    // listen on.
    settings.applyArguments({"-debugger", "codeide", "-listen", "127.0.0.1"});
    settings.setProjectDir(folder.path());
    RuntimeEngine::getInstance()->setProjectSettings(settings);
    RuntimeEngine::getInstance()->run();
    testkit::FrameStepper().step(1);
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    // The waiting layer is the running scene's first child.
    EXPECT_NE(dynamic_cast<ConnectWaitLayer*>(scene->getChildren().at(0)), nullptr);
    // Connecting to each configured port succeeds without throwing, so both servers are listening.
    EXPECT_NO_THROW(playertest::LoopbackClient(config->getConsolePort()));
    EXPECT_NO_THROW(playertest::LoopbackClient(config->getUploadPort()));
    RuntimeEngine::getInstance()->shutdown();
    // After shutdown the console is no longer listening.
    EXPECT_FALSE(cocos2d::Director::getInstance()->getConsole()->isListening());
}

} // namespace
