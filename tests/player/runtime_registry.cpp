// The runtime registry: search paths for a project, runtimes by entry file, launching, the
// studio runtime and the base runtime's answers.

#include "player/runtime/RuntimeEngine.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/ExecutablePath.h"
#include "player/runtime/RuntimeCCSImpl.h"
#include "player/runtime/RuntimeProtocol.h"
#include "player/settings/RuntimeConfigFile.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using cocos2d::FileUtils;

class RuntimeRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZANT_HEADLESS", "1", 1);
        view = cocos2d::GLViewImpl::createWithRect("registry", cocos2d::Rect(0, 0, 480, 320));
        cocos2d::Director::getInstance()->setOpenGLView(view);
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->setWritablePath("");
        RuntimeConfigFile::destroyInstance();
        testkit::FrameStepper::resetDirector();
        cocos2d::Director::getInstance()->setOpenGLView(nullptr);
        unsetenv("ZANT_HEADLESS");
    }

    // Hands over settings with the project folder and entry file given.
    void handOver(const std::string& project, const std::string& entry,
                  const std::vector<std::string>& extra = std::vector<std::string>()) {
        ProjectSettings settings;
        settings.applyArguments(extra);
        settings.setProjectDir(project);
        settings.setScriptFile(entry);
        RuntimeEngine::getInstance()->setProjectSettings(settings);
    }

    testkit::LogCapture log;
    testkit::TempFolder folder{"zant-registry"};
    cocos2d::GLViewImpl* view = nullptr;
};

TEST_F(RuntimeRegistry, PushAreaThenProjectGoInFrontOfTheSearchPaths) {
    FileUtils::getInstance()->setSearchPaths({"/elsewhere/"});
    handOver("", "");
    std::vector<std::string> paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 3),
              std::vector<std::string>(
                  {folder.path() + "debugruntime/", cocos2d::executableFolder() + "../../", "/elsewhere/"}));

    FileUtils::getInstance()->setSearchPaths({"/elsewhere/"});
    handOver(folder.path() + "game/", "src/main.lua");
    paths = FileUtils::getInstance()->getSearchPaths();
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 3),
              std::vector<std::string>({folder.path() + "debugruntime/", folder.path() + "game/", "/elsewhere/"}));
    EXPECT_EQ(RuntimeEngine::getInstance()->getSettings().getScriptFile(), "$(PROJDIR)/src/main.lua");
}

// The first ending an entry file contains decides: Lua before JavaScript before studio files.
TEST_F(RuntimeRegistry, EntryFileSelectsTheRuntime) {
    struct Case {
        const char* entry;
        const char* event;
        bool hasRuntime;
    };
    const Case cases[] = {
        {"src/main.lua", "lua", false}, {"main.luac", "lua", false},  {"index.js", "js", false},
        {"index.jsc", "js", false},     {"scene.csd", "ccs", true},   {"scene.csb", "ccs", true},
        {"main.lua.csd", "lua", false}, {"readme.txt", "lua", false}, // unchanged
    };
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.entry);
        handOver("/game/", entry.entry, {"-listen", "0.0.0.0"});
        engine->selectRuntimeByEntry();
        EXPECT_EQ(engine->getLaunchEvent(), entry.event);
        EXPECT_EQ(engine->getCurrentRuntime() != nullptr, entry.hasRuntime);
        EXPECT_EQ(RuntimeConfigFile::getInstance()->getEntryFile(), entry.entry);
        EXPECT_EQ(RuntimeConfigFile::getInstance()->getBindAddress(), "0.0.0.0");
    }
}

TEST_F(RuntimeRegistry, ASecondRuntimeOfATypeIsRefused) {
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    handOver("/game/", "scene.csd");
    engine->selectRuntimeByEntry();
    RuntimeProtocol* first = engine->getCurrentRuntime();
    engine->registerRuntime(std::make_unique<RuntimeProtocol>(), RuntimeEngine::kRuntimeCcs);
    EXPECT_TRUE(log.contains("RuntimeEngine already has Runtime type 4."));
    engine->selectRuntimeByEntry();
    EXPECT_EQ(engine->getCurrentRuntime(), first);
}

// A Lua entry has no runtime here: launching only sets the design size (portrait when the
// config file says so) and reports the launch.
TEST_F(RuntimeRegistry, LaunchSetsTheDesignSize) {
    testkit::TempFolder game("zant-registry-game");
    game.write("config.json", R"({"init_cfg":{"width":1136,"height":640,"isLandscape":false}})");
    RuntimeConfigFile::getInstance()->load(game.path() + "config.json");
    handOver(game.path(), "src/main.lua");
    RuntimeEngine::getInstance()->selectRuntimeByEntry();
    RuntimeEngine::getInstance()->launchScript("");
    EXPECT_EQ(view->getDesignResolutionSize(), cocos2d::Size(640, 1136));
    EXPECT_EQ(view->getResolutionPolicy(), cocos2d::ResolutionPolicy::EXACT_FIT);
}

TEST_F(RuntimeRegistry, RunAddsTheEntryFolderProjectAndExtraPaths) {
    testkit::TempFolder game("zant-registry-run");
    game.write("src/main.lua", "-- entry");
    FileUtils::getInstance()->setSearchPaths({});
    handOver(game.path(), "src/main.lua", {"-search-path", "/extra/one;/extra/two"});
    RuntimeEngine::getInstance()->run();
    const std::vector<std::string> paths = FileUtils::getInstance()->getOriginalSearchPaths();
    ASSERT_GE(paths.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 4, paths.end()),
              std::vector<std::string>({game.path() + "src", game.path(), "/extra/one", "/extra/two"}));
    EXPECT_EQ(RuntimeEngine::getInstance()->getLaunchEvent(), "lua");
}

TEST_F(RuntimeRegistry, BaseRuntimeAnswersNotSupported) {
    log.clear();
    RuntimeProtocol runtime;
    rapidjson::Document request;
    rapidjson::Document reply;
    runtime.startScript("");
    runtime.onStartDebuger(request, reply);
    runtime.onClearCompile(request, reply);
    runtime.onPrecompile(request, reply);
    runtime.onReload(request, reply);
    runtime.end();
    runtime.onFileRemoved("a.lua");
    const std::vector<std::string> expected = {
        "RuntimeProtocol::startScript: NOT SUPPRT",    "RuntimeProtocol::onStartDebuger: NOT SUPPRT",
        "RuntimeProtocol::onClearCompile: NOT SUPPRT", "RuntimeProtocol::onPrecompile: NOT SUPPRT",
        "RuntimeProtocol::onReload: NOT SUPPRT",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(RuntimeRegistry, StudioRuntimeShowsTheFileAsTheScene) {
    testkit::TempFolder game("zant-registry-studio");
    game.write("scene.csb", R"({"format":"zant-layout","version":1,"root":{"class":"Layout","name":"root"}})");
    RuntimeCCSImpl runtime;
    runtime.startScript(game.path() + "scene.csb");
    EXPECT_TRUE(log.contains("[WARNING]: using **SUITABLE** Cocos Studio generate csb file!!"));
    EXPECT_TRUE(log.contains("LOAD Cocos Studio FILE (.csb): " + game.path() + "scene.csb"));
    testkit::FrameStepper().step(1);
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren().at(0)->getContentSize(), cocos2d::Director::getInstance()->getVisibleSize());

    log.clear();
    runtime.startScript(game.path() + "missing.csd");
    EXPECT_TRUE(log.contains("LOAD Cocos Studio FILE (.csd): " + game.path() + "missing.csd"));
    runtime.startScript("notes.txt");
    EXPECT_FALSE(log.contains("notes.txt"));
}

} // namespace
