// The runtime registry: search paths for a project, runtimes by entry file, launching, the
// studio runtime and the base runtime's answers.

#include "player/runtime/RuntimeEngine.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/studio/SceneFile.h"
#include "player/runtime/RuntimeCCSImpl.h"
#include "player/runtime/RuntimeProtocol.h"
#include "player/settings/RuntimeConfigFile.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/SceneBinary.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using cocos2d::FileUtils;

// Each test runs with a 480x320 view set on the Director and the writable path on a fresh
// temporary folder, so the push area is always folder.path() + "debugruntime/". TearDown clears
// the search paths, the writable path, the config instance and the Director, so one test's
// registry state does not reach the next.
class RuntimeRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the view is created, and removed again in TearDown.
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
        // extra holds command-line style arguments such as "-listen" or "-search-path"; they are
        // applied before the folder and entry are set.
        settings.applyArguments(extra);
        settings.setProjectDir(project);
        settings.setScriptFile(entry);
        RuntimeEngine::getInstance()->setProjectSettings(settings);
    }

    testkit::LogCapture log;
    testkit::TempFolder folder{"zant-registry"};
    cocos2d::GLViewImpl* view = nullptr;
};

// The push area always comes first. With an empty project, executableFolder() + "../../" comes
// second, and paths set earlier follow.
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
    // The stored script file is rewritten relative to the project, with the "$(PROJDIR)" prefix.
    EXPECT_EQ(RuntimeEngine::getInstance()->getSettings().getScriptFile(), "$(PROJDIR)/src/main.lua");
}

// The first ending an entry file contains decides: Lua before JavaScript before studio files.
TEST_F(RuntimeRegistry, EntryFileSelectsTheRuntime) {
    struct Case {
        const char* entry;
        const char* event;
        bool hasRuntime;
    };
    // The first matching ending wins, so "main.lua.csd" counts as Lua. An entry with none of these
    // endings leaves the event at "lua", and only studio entries get a runtime object.
    const Case cases[] = {
        {"src/main.lua", "lua", false}, {"main.luac", "lua", false},  {"index.js", "js", false},
        {"index.jsc", "js", false},     {"scene.csd", "ccs", true},   {"scene.csb", "ccs", true},
        {"main.lua.csd", "lua", false}, {"readme.txt", "lua", false}, // unchanged
    };
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.entry);
        // "-listen" reaches the config file as its bind address, checked below along with the
        // entry.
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
    // A second runtime of the studio type is refused with a log line naming type 4, and the first
    // one stays current.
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
    // The file says 1136x640 with isLandscape false, so the design size swaps to 640x1136, with
    // the EXACT_FIT policy.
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
    // run() appends the entry's own folder (game + "src"), the project folder and each
    // ';'-separated "-search-path" item, in that order, to the end of the original search paths.
    RuntimeEngine::getInstance()->run();
    const std::vector<std::string> paths = FileUtils::getInstance()->getOriginalSearchPaths();
    ASSERT_GE(paths.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 4, paths.end()),
              std::vector<std::string>({game.path() + "src", game.path(), "/extra/one", "/extra/two"}));
    EXPECT_EQ(RuntimeEngine::getInstance()->getLaunchEvent(), "lua");
}

TEST_F(RuntimeRegistry, BaseRuntimeAnswersNotSupported) {
    // Drops lines logged during SetUp, so only this runtime's lines are compared.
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
    // end() and onFileRemoved log nothing; only these five calls write a line, with the spelling
    // shown.
    const std::vector<std::string> expected = {
        "RuntimeProtocol::startScript: NOT SUPPRT",    "RuntimeProtocol::onStartDebuger: NOT SUPPRT",
        "RuntimeProtocol::onClearCompile: NOT SUPPRT", "RuntimeProtocol::onPrecompile: NOT SUPPRT",
        "RuntimeProtocol::onReload: NOT SUPPRT",
    };
    EXPECT_EQ(log.lines(), expected);
}

// A studio project: a node laid out against its parent, a hidden layer, and a timeline that
// hides the one at its first frame and shows the other at its fifth.
std::string studioProject(const std::string& propertyGroup, const std::string& before = "") {
    // The property group goes just after the opening GameFile tag, with before placed ahead of it,
    // so a test can stop it being the first element. The Timeline's frame 4 is its fifth frame.
    return R"(<?xml version="1.0"?>
<GameFile format="zant-scene" version="1">)" +
           before + propertyGroup + R"(
  <Node class="Node" name="stage" position="5,6">
    <Node class="Node" name="badge" percentPosition="0.25,0.75" />
    <Node class="Layer" name="hud" visible="false" />
  </Node>
  <Timeline duration="30">
    <Frame type="visible" frame="0" node="badge" visible="false" />
    <Frame type="visible" frame="4" node="hud" visible="true" />
  </Timeline>
</GameFile>)";
}

// The same scene as JSON, used to build the binary form and as a text case that is not XML.
const char* const kStudioScene = R"({"format": "zant-scene", "version": 1,
  "root": {"class": "Node", "name": "stage", "position": [5, 6], "children": [
    {"class": "Node", "name": "badge", "percentPosition": [0.25, 0.75]},
    {"class": "Layer", "name": "hud", "visible": false}]},
  "timeline": {"duration": 30, "frames": [{"type": "visible", "frame": 0, "node": "badge", "visible": false},
                                          {"type": "visible", "frame": 4, "node": "hud", "visible": true}]}})";

cocos2d::Node* shownRoot() {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    // A root is returned only when the running scene holds exactly one child; otherwise nullptr.
    return scene && scene->getChildrenCount() == 1 ? scene->getChildren().at(0) : nullptr;
}

// Sized to the visible area, with the laid-out child placed against that size.
void expectFittedToTheVisibleArea(cocos2d::Node* root) {
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(root->getName(), "stage");
    EXPECT_EQ(root->getContentSize(), visible);
    // percentPosition 0.25,0.75 is applied to the parent's size; with a visible area of 480x320
    // the badge sits at (120, 240).
    EXPECT_EQ(root->getChildByName("badge")->getPosition(), cocos2d::Vec2(visible.width / 4, visible.height * 3 / 4));
}

TEST_F(RuntimeRegistry, StudioProjectEntryPlaysItsTimelineFromTheFirstFrame) {
    testkit::TempFolder game("zant-registry-csd");
    game.write("scene.csd", studioProject(R"(<PropertyGroup Type="Layer" Name="stage" />)"));
    handOver(game.path(), "scene.csd");
    RuntimeEngine::getInstance()->run();
    EXPECT_EQ(RuntimeEngine::getInstance()->getLaunchEvent(), "ccs");
    EXPECT_TRUE(log.contains("LOAD Cocos Studio FILE (.csd): scene.csd"));

    const testkit::FrameStepper stepper;
    // One frame lets the new scene become the running one before its tree is looked at.
    stepper.step(1);
    cocos2d::Node* root = shownRoot();
    ASSERT_NE(root, nullptr);
    expectFittedToTheVisibleArea(root);
    EXPECT_EQ(root->getPosition(), cocos2d::Vec2(5, 6)); // a layer is not re-centred
    cocos2d::Node* badge = root->getChildByName("badge");
    cocos2d::Node* hud = root->getChildByName("hud");
    ASSERT_TRUE(stepper.stepUntil([badge] { return !badge->isVisible(); }));
    EXPECT_FALSE(hud->isVisible());
    int frames = 0;
    // The counter caps the wait at about 20 frames; the second check tells a real show from the
    // cap running out.
    EXPECT_TRUE(stepper.stepUntil([&] { return hud->isVisible() || ++frames > 20; }) && hud->isVisible());
    // Frame 4 comes after frame 0, so the hud shows at least two steps after the badge hides.
    EXPECT_GE(frames, 2);
}

// Only a first property group whose first attribute is "Type", naming a skeleton or a plain node,
// puts the tree's origin at the centre of the visible area.
TEST_F(RuntimeRegistry, SkeletonAndNodeProjectsAreCentred) {
    struct Case {
        const char* what;
        std::string contents;
        bool centred;
    } cases[] = {
        {"skeleton", studioProject(R"(<PropertyGroup Type="Skeleton" />)"), true},
        {"node", studioProject(R"(<PropertyGroup Type="Node" Name="stage" />)"), true},
        {"layer", studioProject(R"(<PropertyGroup Type="Layer" />)"), false},
        {"type not the first attribute", studioProject(R"(<PropertyGroup Name="stage" Type="Node" />)"), false},
        {"property group not the first element",
         studioProject(R"(<PropertyGroup Type="Node" />)", R"(<Timeline duration="1" />)"), false},
        {"no property group", studioProject(""), false},
        {"JSON text", kStudioScene, false},
    };
    testkit::TempFolder game("zant-registry-centred");
    // One runtime is reused for every case, and each case writes its own file (scene1.csd,
    // scene2.csd, ...).
    RuntimeCCSImpl runtime;
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    int index = 0;
    for (const Case& c : cases) {
        runtime.startScript(game.write("scene" + std::to_string(++index) + ".csd", c.contents));
        testkit::FrameStepper().step(1);
        cocos2d::Node* root = shownRoot();
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_EQ(root->getPosition(),
                  c.centred ? cocos2d::Vec2(visible.width / 2, visible.height / 2) : cocos2d::Vec2(5, 6))
            << c.what;
    }
}

// The binary form is shown laid out; its timeline is not started.
TEST_F(RuntimeRegistry, StudioBinaryEntryIsShownLaidOut) {
    testkit::TempFolder game("zant-registry-csb");
    game.write("scene.csb", testkit::sceneBinary(kStudioScene));
    handOver(game.path(), "scene.csb");
    RuntimeEngine::getInstance()->run();
    // Loading the binary form logs this warning before the load line.
    EXPECT_TRUE(log.contains("[WARNING]: using **SUITABLE** Cocos Studio generate csb file!!"));
    EXPECT_TRUE(log.contains("LOAD Cocos Studio FILE (.csb): scene.csb"));
    // Ten frames pass, yet the badge is still visible and the hud still hidden, so the timeline
    // has not run.
    testkit::FrameStepper().step(10);
    cocos2d::Node* root = shownRoot();
    ASSERT_NE(root, nullptr);
    expectFittedToTheVisibleArea(root);
    EXPECT_EQ(root->getPosition(), cocos2d::Vec2(5, 6));
    EXPECT_TRUE(root->getChildByName("badge")->isVisible());
    EXPECT_FALSE(root->getChildByName("hud")->isVisible());
}

// A damaged or hostile studio file is refused with the loader's line saying what is wrong, and
// what is shown stays.
TEST_F(RuntimeRegistry, HostileStudioEntriesAreRefused) {
    testkit::TempFolder game("zant-registry-hostile");
    RuntimeCCSImpl runtime;
    // A good scene is shown first, so each refused file can be seen to leave it in place.
    runtime.startScript(game.write("good.csb", testkit::sceneBinary(kStudioScene)));
    testkit::FrameStepper().step(1);
    cocos2d::Node* shown = shownRoot();
    ASSERT_NE(shown, nullptr);

    const struct {
        const char* name;
        std::string contents;
        const char* expected;
    } cases[] = {
        {"count.csb", std::string(cocos2d::kSceneBinaryMagic) + testkit::sceneTag(6) + testkit::sceneWord(0xFFFFFFFF),
         "length or count larger than the file"},
        {"cut.csb", testkit::sceneBinary(kStudioScene).substr(0, 40), "not a scene binary"},
        {"layout.csb", testkit::sceneBinary(R"({"format": "zant-layout", "version": 1})"),
         "not a \"zant-scene\" file of version 1"},
        {"broken.csd", "<GameFile><Node class=\"Node\">", "not valid XML"},
        {"missing.csd", "", "file not found"},
    };
    for (const auto& c : cases) {
        // An empty content means the file is not created, so its path names a missing file.
        const std::string path = c.contents.empty() ? game.path() + c.name : game.write(c.name, c.contents);
        log.clear();
        runtime.startScript(path);
        testkit::FrameStepper().step(1);
        EXPECT_TRUE(log.contains(c.expected)) << c.name;
        // Each refusal line names the loader and the full path before the reason.
        EXPECT_TRUE(log.contains("CSLoader: " + path + ": ")) << c.name;
        EXPECT_EQ(shownRoot(), shown) << c.name;
    }
    log.clear();
    // An entry that is neither .csd nor .csb is passed over without a single log line.
    runtime.startScript("notes.txt");
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
