// The shell in this process: the start-up sequence with injected command lines and screen
// densities (headless), the window's message chain (log lines, dropped files, menu commands),
// and the instance commands, whose new instance is a real child process that writes down the
// arguments it was given.

#include "shell/SimulatorWin.h"

#include "client/boot/AppDelegate.h"
#include "client/common/ClientSettings.h"
#include "client/update-scene/AutoUpdate.h"
#include "engine/base/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "os/window/MenuModel.h"
#include "os/window/WindowMessage.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/services/AppEvent.h"
#include "player/services/PlayerWin.h"
#include "player/settings/RuntimeConfigFile.h"
#include "shell/DefaultWritablePath.h"
#include "shell/DisplayScale.h"
#include "shell/ExecutablePaths.h"
#include "shell/ShellWindowProc.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/player/push_client.h"
#include "tests/player/request_capture.h"
#include "tests/shell/echo_child.h"
#include "tests/shell/shell_singletons.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace cocos2d;
using zant::os::WindowMessage;

namespace {

// Runs the shell's start-up inside this test process, headless, with injected command lines and
// screen densities, and checks what it leaves behind: the view's frame and zoom, the project
// settings, the search and writable paths, and the current folder. ShellTest writes a small game
// into a temp folder. It also installs an earlier window procedure that records each message it
// receives and answers 7, which lets tests see whether the shell's procedure passes a message on.
// Each test configures the shared SimulatorWin through shell(), then calls prepareRun() or run().
// TearDown() puts the process-wide singletons, FileUtils and the current folder back. RelaunchTest
// makes started children write down their arguments, so the relaunch and new-instance commands can
// be checked against the real child.
std::string currentFolder() {
    char path[PATH_MAX];
    return getcwd(path, sizeof(path)) ? path : "";
}

// Each test gets its own temp folder with a "my game/" project in it, and a log capture that lives
// as long as the fixture.
class ShellTest : public ::testing::Test {
protected:
    // Headless, and XDG_DATA_HOME points inside the temp folder, so the program's data stays out
    // of the user's own folder. The config's 800x600 landscape frame is the size most cases expect
    // back.
    void SetUp() override {
        setenv("ZANT_HEADLESS", "1", 1);
        setenv("XDG_DATA_HOME", (folder.path() + "data").c_str(), 1);
        writeGame("config.json",
                  R"({"init_cfg": {"width": 800, "height": 600, "isLandscape": true, "entry": "src/main.lua"}})");
        writeGame("src/main.lua", "release_print('main ran in ' .. cc.FileUtils:getInstance():getWritablePath())");
        // Whatever procedure the window had before the shell took it over.
        zant::os::setWindowProc([this](const WindowMessage& message) {
            // Records the kind of every message that reaches this procedure. The 7 it returns is
            // what tests compare sendWindowMessage's result with, to show the message got this
            // far.
            passedOn.push_back(message.kind);
            return intptr_t(7);
        });
    }
    // Undoes what prepareRun changes in process-wide state: the shell singletons, FileUtils' root,
    // search paths, writable path and popup setting, and the current folder. Without this, the
    // next test or case would start from the previous one's state.
    void TearDown() override {
        releaseShellSingletons();
        FileUtils* files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(startFolder);
        files->setSearchPaths({});
        files->setWritablePath("");
        files->setPopupNotify(true);
        // prepareRun makes the project folder the current one, so the test goes back to the folder
        // it started in.
        EXPECT_EQ(chdir(startFolder.c_str()), 0);
        // A frame limit set by one test must not reach the runs of later tests.
        unsetenv("ZANT_EXIT_AFTER_FRAMES");
    }

    // The folder name has a space in it, so every argument built from it, including the relaunch
    // arguments, carries one too.
    std::string game() const { return folder.path() + "my game/"; }
    void writeGame(const std::string& name, const std::string& contents) { writeFile(game() + name, contents); }
    // Creates everything up to the last '/' first and then writes atomically. For "my
    // game/src/main.lua" the folder made is "my game/src".
    static void writeFile(const std::string& path, const std::string& contents) {
        FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
        testkit::writeFileAtomically(path, contents);
    }

    // Reconfigures the one shared SimulatorWin instead of making a new one. "zant-client" goes
    // first, where the program name would be, and the density reader answers the given value, so a
    // case picks its screen density without a display. The default of 96 gives a scale of 1.0.
    static SimulatorWin* shell(const std::vector<std::string>& arguments, int density = 96) {
        SimulatorWin* shell = SimulatorWin::getInstance();
        std::vector<std::string> words{"zant-client"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        shell->setArguments(words);
        shell->setDensityReader([density] { return density; });
        return shell;
    }
    static GLView* view() { return Director::getInstance()->getOpenGLView(); }

    testkit::TempFolder folder{"zant-shell"};
    testkit::LogCapture log;
    // Kinds of the messages that reached the earlier procedure, in order. Tests count them to see
    // which messages the shell passes on.
    std::vector<WindowMessage::Kind> passedOn;
    // Taken when the fixture is built, before any prepareRun moves the current folder.
    const std::string startFolder = currentFolder();
};

// The scale goes in steps, not smoothly: below 120 it is 1.0, from 120 to 143 it is 1.25, from 144
// to 191 it is 1.5, and from 192 up it is 2.0, so 288 still gives 2.0.
TEST(DisplayScale, StepsOfThePixelDensity) {
    const struct {
        int density;
        float scale;
    } cases[] = {{72, 1.0f},  {96, 1.0f},  {119, 1.0f}, {120, 1.25f}, {143, 1.25f},
                 {144, 1.5f}, {191, 1.5f}, {192, 2.0f}, {288, 2.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(displayScaleForDensity(c.density), c.scale) << c.density;
}

// With -retina-display the frame is the base size times the density's step. At 120 that is 800x600
// x 1.25 = 1000x750, at 192 it is x 2 = 1600x1200, and -resolution 640x480 at 144 gives x 1.5 =
// 960x720. -scale sets only the zoom.
TEST_F(ShellTest, FrameAndZoomFromArgumentsAndDensity) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        int density;
        Size frame;
        float zoom;
    } cases[] = {
        {"plain", {}, 96, Size(800, 600), 1.0f},
        // Without the retina option the density does not show: the frame scale (1.0) replaces
        // the zoom the view was opened with.
        {"plain on a dense screen", {}, 192, Size(800, 600), 1.0f},
        {"retina below 120", {"-retina-display"}, 119, Size(800, 600), 1.0f},
        {"retina at 120", {"-retina-display"}, 120, Size(1000, 750), 1.0f},
        {"retina at 191", {"-retina-display"}, 191, Size(1200, 900), 1.0f},
        {"retina at 192 zoomed out", {"-retina-display", "-scale", "0.5"}, 192, Size(1600, 1200), 0.5f},
        {"resolution option", {"-resolution", "640x480", "-retina-display"}, 144, Size(960, 720), 1.0f},
        {"portrait option", {"-portrait"}, 96, Size(640, 960), 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"-workdir", game()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // If the start fails, the captured log lines are printed to show why.
        ASSERT_EQ(shell(arguments, c.density)->prepareRun(), 0) << testing::PrintToString(log.lines());
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->getFrameSize(), c.frame);
        EXPECT_EQ(view()->getFrameZoomFactor(), c.zoom);
        // The runtime config holds the same frame size as the view, density scale included.
        EXPECT_EQ(RuntimeConfigFile::getInstance()->getInitialSize(), c.frame);
        EXPECT_EQ(view()->getViewName(), "Sơn Hà Mộng");
        // Each case needs a fresh shell and the original current folder. The fixture's own
        // TearDown still runs once more after the last case.
        TearDown();
        SetUp();
    }
}

TEST_F(ShellTest, ProjectFolderFileSystemAndWindowChain) {
    ASSERT_EQ(shell({"-workdir", game()})->prepareRun(), 0);
    SimulatorWin* win = SimulatorWin::getInstance();
    EXPECT_EQ(win->getSettings().getProjectDir(), game());
    EXPECT_EQ(win->getSettings().getScriptFilePath(), game() + "src/main.lua");
    EXPECT_EQ(win->getSettings().getDebuggerType(), ProjectSettings::kDebuggerNone);
    // getcwd gives no trailing '/', so one is added before comparing with the project folder.
    EXPECT_EQ(currentFolder() + "/", game());

    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files->getDefaultResourceRootPath(), game());
    EXPECT_EQ(files->getWritablePath(), game());
    // The shell turns FileUtils' popup notifications off, and TearDown turns them back on.
    EXPECT_FALSE(files->isPopupNotify());
    const std::vector<std::string> paths = files->getSearchPaths();
    // Search order: the debugruntime push area first, the project second, and the program's own
    // folder last.
    ASSERT_GE(paths.size(), 3u);
    EXPECT_NE(paths[0].find("/debugruntime/"), std::string::npos) << paths[0];
    EXPECT_EQ(paths[1], game());
    EXPECT_EQ(paths.back(), getExecutableFolder() + "/");
    EXPECT_EQ(RuntimeEngine::getInstance()->getSettings().getProjectDir(), game());

    EXPECT_NE(player::PlayerProtocol::getInstance(), nullptr);
    EXPECT_EQ(win->getMainWindow(), nullptr); // headless
    EXPECT_TRUE(log.contains("Project Config:"));
    EXPECT_TRUE(log.contains("    project dir: " + game()));
    // The shell's procedure is in front and passes every message on.
    EXPECT_EQ(zant::os::sendWindowMessage(WindowMessage::command(1)), 7);
    EXPECT_EQ(passedOn, std::vector<WindowMessage::Kind>{WindowMessage::Kind::Command});
}

// The push area lies in the settings' writable folder, and a file pushed there is the one the
// project's start finds.
TEST_F(ShellTest, PushedFilesAreWhatTheProjectRuns) {
    const std::string writable = folder.path() + "writable/";
    ASSERT_EQ(shell({"-workdir", game(), "-writable-path", writable})->prepareRun(), 0);
    FileUtils* files = FileUtils::getInstance();
    // With -writable-path, the push area is that folder's debugruntime/ subfolder, and it stands
    // first among the search paths.
    EXPECT_EQ(files->getSearchPaths().at(0), writable + "debugruntime/");
    FileServer* server = FileServer::getInstance();
    // Port 0 lets the system choose a free port, which getListenPort reads back for the client.
    ASSERT_TRUE(server->listen(0));
    playertest::LoopbackClient tool(server->getListenPort());
    EXPECT_EQ(playertest::pushWholeFile(tool, "src/main.lua", "release_print('pushed')"), 0);
    // The push area is searched before the project, so the pushed main.lua hides the game's own.
    EXPECT_EQ(files->fullPathForFilename("src/main.lua"), writable + "debugruntime/src/main.lua");
}

// The usage report posts where the settings file says, under its tracking id.
TEST_F(ShellTest, UsageReportTakesItsPlaceFromTheSettings) {
    playertest::RequestCapture capture;
    zant::ClientSettings* settings = zant::ClientSettings::getInstance();
    settings->set("usageReportEndpoint", capture.url("/collect"));
    settings->set("usageReportTrackingId", "UA-SETTINGS-7");
    ASSERT_EQ(shell({"-workdir", game()})->prepareRun(), 0);
    // The endpoint and id are read during the start, so the report still uses them after the
    // reset. The reset keeps them from reaching later tests through the shared settings.
    settings->resetToDefaults();
    RuntimeEngine* runtime = RuntimeEngine::getInstance();
    runtime->setUsageReportEnabled(true);
    runtime->report_usage_event("lua");
    runtime->setUsageReportEnabled(false);
    // The post is sent asynchronously. Frames are stepped until the capture holds a request, and
    // the assert fails if stepUntil gives up first.
    ASSERT_TRUE(testkit::FrameStepper().stepUntil([&] { return !capture.requests().empty(); }));
    EXPECT_EQ(capture.requests()[0].find("POST /collect HTTP/1.1\r\n"), 0u);
    // The '&' on both sides makes sure tid is a whole form field, not the end of another one.
    EXPECT_NE(capture.body(0).find("&tid=UA-SETTINGS-7&"), std::string::npos) << capture.body(0);
    // The request lets go of itself once its worker ends.
    testkit::FrameStepper().stepUntil([] { return false; }, std::chrono::milliseconds(500));
}

// -workdir names the project and sets no debugger. A folder given as the only argument also names
// it, but selects the code IDE debugger. A folder after another option is not taken as the
// project: then, as with no arguments at all, the program's folder is the project and its data/
// subfolder is the writable path.
TEST_F(ShellTest, WhichFolderIsTheProject) {
    const std::string programFolder = getExecutableFolder() + "/";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string project;
        std::string writable;
        int debugger;
    } cases[] = {
        {"option", {"-workdir", game()}, game(), game(), ProjectSettings::kDebuggerNone},
        {"lone folder", {game()}, game(), game(), ProjectSettings::kDebuggerCodeIde},
        {"folder after an option",
         {"-app-menu", game()},
         programFolder,
         programFolder + "data/",
         ProjectSettings::kDebuggerNone},
        {"nothing", {}, programFolder, programFolder + "data/", ProjectSettings::kDebuggerNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(shell(c.arguments)->prepareRun(), 0);
        const ProjectSettings& settings = SimulatorWin::getInstance()->getSettings();
        EXPECT_EQ(settings.getProjectDir(), c.project);
        EXPECT_EQ(settings.getWritableFullPath(), c.writable);
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), c.writable);
        EXPECT_EQ(settings.getDebuggerType(), c.debugger);
        TearDown();
        SetUp();
    }
}

// A relative folder keeps naming what it named where the program started.
TEST_F(ShellTest, RelativeProjectFolderIsMadeAbsolute) {
    // From inside the temp folder, "my game" resolves to the fixture's game folder. It comes back
    // absolute with a trailing '/', and the 800x600 size shows its config was read.
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    ASSERT_EQ(shell({"-workdir", "my game"})->prepareRun(), 0);
    EXPECT_EQ(SimulatorWin::getInstance()->getSettings().getProjectDir(), game());
    EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename("src/main.lua"), game() + "src/main.lua");
    EXPECT_EQ(RuntimeConfigFile::getInstance()->getInitialSize(), Size(800, 600));
}

TEST_F(ShellTest, MissingProjectFolderEndsTheStart) {
    // A folder that does not exist stops the start with 2, logs the path with a '/' added, and
    // leaves no Application made.
    EXPECT_EQ(shell({"-workdir", folder.path() + "nowhere"})->prepareRun(), 2);
    EXPECT_TRUE(log.contains("zant-client: game folder not found: " + folder.path() + "nowhere/"));
    EXPECT_EQ(Application::getInstance(), nullptr);
}

// A lone absolute folder is where "config.json" is read from, before the options are applied.
TEST_F(ShellTest, ConfigFileOfALoneFolder) {
    // isLandscape false turns the 800 by 600 into a 600x800 frame. The two ports are read from the
    // same init_cfg block.
    writeGame("config.json", R"({"init_cfg": {"width": 800, "height": 600, "isLandscape": false,
                                 "entry": "src/start.lua", "consolePort": 7010, "uploadPort": 7020}})");
    // shell() only sets the arguments here. readProjectConfig then reads config.json from the
    // project dir set on the settings, without a full start.
    SimulatorWin* win = shell({game()});
    ProjectSettings settings;
    settings.setProjectDir(game());
    win->readProjectConfig(settings);
    EXPECT_EQ(settings.getFrameSize(), Size(600, 800));
    EXPECT_EQ(settings.getScriptFilePath(), game() + "src/start.lua");
    EXPECT_EQ(settings.getConsolePort(), 7010);
    EXPECT_EQ(settings.getUploadPort(), 7020);
}

TEST_F(ShellTest, ArgumentsArriveAsUtf8Bytes) {
    // A folder name with non-ASCII letters reaches the settings unchanged as UTF-8. The 500x400
    // frame shows that its config.json was found.
    const std::string unicodeGame = folder.path() + "Sơn Hà/";
    writeFile(unicodeGame + "config.json", R"({"init_cfg": {"width": 500, "height": 400}})");
    ASSERT_EQ(shell({"-workdir", unicodeGame})->prepareRun(), 0);
    EXPECT_EQ(SimulatorWin::getInstance()->getSettings().getProjectDir(), unicodeGame);
    EXPECT_EQ(view()->getFrameSize(), Size(500, 400));
}

// A saved position counts only when both coordinates are nonzero, so "0,300" and "300,0" both
// leave the window at zero.
TEST_F(ShellTest, SavedWindowPositionNeedsBothCoordinates) {
    const struct {
        const char* position;
        Vec2 expected;
    } cases[] = {{"300,200", Vec2(300, 200)}, {"0,300", Vec2::ZERO}, {"300,0", Vec2::ZERO}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_EQ(shell({"-workdir", game(), "-position", c.position})->prepareRun(), 0);
        EXPECT_EQ(view()->getWindowPosition(), c.expected);
        TearDown();
        SetUp();
    }
}

// Only copy-data messages of kind 1 are written as log lines. The text stops at its first NUL, so
// the 15 bytes "first line\0tail" write "first line", and kind 2 is not written. Each line ends
// with a newline, and all three messages are still passed on.
TEST_F(ShellTest, LogLinesGoToTheDebugLog) {
    const std::string logFile = folder.path() + "debug.txt";
    ASSERT_EQ(shell({"-workdir", game(), "-write-debug-log", logFile})->prepareRun(), 0);
    zant::os::sendWindowMessage(WindowMessage::copyDataMessage(1, std::string("first line\0tail", 15)));
    zant::os::sendWindowMessage(WindowMessage::copyDataMessage(2, "another kind"));
    zant::os::sendWindowMessage(WindowMessage::copyDataMessage(1, "second"));
    EXPECT_EQ(testkit::readFile(logFile), "first line\nsecond\n");
    EXPECT_EQ(passedOn.size(), 3u);
}

TEST_F(ShellTest, LogLinesWithoutADebugLogAreDropped) {
    ASSERT_EQ(shell({"-workdir", game()})->prepareRun(), 0);
    // Without -write-debug-log the line goes nowhere and no debug.log appears. The 7 shows the
    // message was still passed on.
    EXPECT_EQ(zant::os::sendWindowMessage(WindowMessage::copyDataMessage(1, "nowhere")), 7);
    EXPECT_EQ(access((game() + "debug.log").c_str(), F_OK), -1);
}

// A copy of what one AppEvent carried, taken inside the listener so it can be checked after
// dispatch.
struct SeenEvent {
    std::string name;
    int type;
    std::string data;
    void* userData;
};

// Appends every custom event of this name from the director's dispatcher to seen, which is
// captured by reference. The ASSERT fails the test when an event is not an AppEvent, but it only
// returns from the listener.
void recordEvents(const std::string& name, std::vector<SeenEvent>& seen) {
    Director::getInstance()->getEventDispatcher()->addCustomEventListener(name, [&seen](EventCustom* event) {
        auto* appEvent = dynamic_cast<AppEvent*>(event);
        ASSERT_NE(appEvent, nullptr);
        seen.push_back(
            {event->getEventName(), appEvent->getEventType(), appEvent->getDataString(), event->getUserData()});
    });
}

// Only the first of several dropped files becomes an event, with its UTF-8 path unchanged, and an
// empty drop makes none. Both drop messages are still passed on.
TEST_F(ShellTest, FirstDroppedFileBecomesAnAppEvent) {
    ASSERT_EQ(shell({"-workdir", game()})->prepareRun(), 0);
    std::vector<SeenEvent> seen;
    recordEvents(AppEvent::kFileDroppedName, seen);
    zant::os::sendWindowMessage(
        WindowMessage::dropFiles({"/home/người chơi/bản đồ.png", "/tmp/second.png", "/tmp/third.png"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, AppEvent::kFileDroppedType);
    EXPECT_EQ(seen[0].data, "/home/người chơi/bản đồ.png");
    zant::os::sendWindowMessage(WindowMessage::dropFiles({}));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(passedOn.size(), 2u);
}

TEST_F(ShellTest, MenuCommandsBecomeAppEvents) {
    ASSERT_EQ(shell({"-workdir", game()})->prepareRun(), 0);
    std::vector<SeenEvent> seen;
    recordEvents(AppEvent::kMenuClickedName, seen);
    auto* player = static_cast<player::PlayerWin*>(player::PlayerProtocol::getInstance());
    // Adding the item gives it a command id that both the menu bar and window command messages can
    // name.
    auto* refresh =
        static_cast<player::PlayerMenuItemWin*>(player->getMenuService()->addItem("REFRESH_MENU", "Refresh"));
    ASSERT_NE(refresh, nullptr);
    const uint32_t id = refresh->getCommandId();

    // A click on the entry in the window's menu bar.
    zant::os::MenuModel* menus = zant::os::MenuModel::getInstance();
    // choose acts as a click on that entry. The event's data is JSON carrying the item's name, and
    // its user data is the item itself.
    ASSERT_TRUE(menus->choose(menus->getWindowMenu(player->getWindow()), uint16_t(id)));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, AppEvent::kMenuClickedType);
    EXPECT_EQ(seen[0].data, R"({"data":"REFRESH_MENU","name":"menuClicked"})");
    EXPECT_EQ(seen[0].userData, refresh);

    // The same id sent as a system command also makes an event.
    WindowMessage system = WindowMessage::command(id);
    system.kind = WindowMessage::Kind::SysCommand;
    zant::os::sendWindowMessage(system);
    EXPECT_EQ(seen.size(), 2u);
    // A notification code in the high word, or an id nobody knows: no event.
    zant::os::sendWindowMessage(WindowMessage::command(id | (1u << 16)));
    zant::os::sendWindowMessage(WindowMessage::command(id + 1));
    EXPECT_EQ(seen.size(), 2u);

    EXPECT_FALSE(log.contains("About Simulator"));
    // The about command logs a line and makes no event. Five messages reached the earlier
    // procedure in all.
    zant::os::sendWindowMessage(WindowMessage::command(kAboutCommandId));
    EXPECT_TRUE(log.contains("About Simulator: Cocos Simulator"));
    EXPECT_EQ(passedOn.size(), 5u);
}

TEST_F(ShellTest, WithoutAShellMessagesAreNotPassedOn) {
    ASSERT_EQ(shell({"-workdir", game()})->prepareRun(), 0);
    SimulatorWin::destroyInstance();
    // Once the shell is destroyed, sending answers 0 and the earlier procedure sees nothing.
    EXPECT_EQ(zant::os::sendWindowMessage(WindowMessage::command(1)), 0);
    EXPECT_TRUE(passedOn.empty());
}

// Uses the echo helper so that each started child writes its arguments to child-arguments.
// TearDown clears the echo variable before the base teardown.
class RelaunchTest : public ShellTest {
protected:
    void TearDown() override {
        unsetenv(shelltest::kEchoVariable);
        ShellTest::TearDown();
    }
    // The words the new instance was started with.
    std::vector<std::string> childArguments() { return shelltest::echoedArguments(folder.path() + "child-arguments"); }
    void echoChildren() { shelltest::echoChildrenInto(folder.path() + "child-arguments"); }
};

TEST_F(RelaunchTest, RelaunchStartsACopyAtTheWindowsPlaceAndQuits) {
    ASSERT_EQ(shell({"-workdir", game(), "-scale", "0.5"})->prepareRun(), 0);
    view()->setWindowPosition(120, 80);
    echoChildren();
    // relaunch builds a full command line from the settings: project, entry, writable path,
    // resolution, scale, console, and the window's current 120,80 position, which is also saved
    // into the settings.
    SimulatorWin::getInstance()->relaunch();

    const std::vector<std::string> words = childArguments();
    ASSERT_FALSE(words.empty()) << "the new instance did not start";
    EXPECT_EQ(words[0], getExecutablePathUtf8());
    const std::vector<std::string> expected{"-workdir",       game(),  "-entry",      game() + "src/main.lua",
                                            "-writable-path", game(),  "-resolution", "800x600",
                                            "-scale",         "0.5",   "-console",    "enable",
                                            "-position",      "120,80"};
    EXPECT_EQ(std::vector<std::string>(words.begin() + 1, words.end()), expected);
    EXPECT_EQ(SimulatorWin::getInstance()->getSettings().getWindowPosition(), Vec2(120, 80));

    // A relaunch also quits, so the next pass of the main loop ends the director.
    Director::getInstance()->mainLoop();
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

// The child gets exactly other.toArguments(): the portrait frame appears once as 600x800, and with
// the window's x at 0 no -position is written. This instance keeps running.
TEST_F(RelaunchTest, NewInstanceWithOtherSettingsKeepsThisOne) {
    ASSERT_EQ(shell({"-workdir", game()})->prepareRun(), 0);
    view()->setWindowPosition(0, 80);
    ProjectSettings other = SimulatorWin::getInstance()->getSettings();
    other.makeFramePortrait();
    other.setWindowPosition(
        Vec2(SimulatorWin::getInstance()->getWindowLeft(), SimulatorWin::getInstance()->getWindowTop()));
    echoChildren();
    SimulatorWin::getInstance()->openNewInstanceWithSettings(other);

    const std::vector<std::string> words = childArguments();
    ASSERT_FALSE(words.empty()) << "the new instance did not start";
    const std::vector<std::string> options(words.begin() + 1, words.end());
    EXPECT_EQ(options, other.toArguments());
    EXPECT_EQ(std::count(options.begin(), options.end(), "600x800"), 1);
    EXPECT_EQ(std::count(options.begin(), options.end(), "-position"), 0);
    Director::getInstance()->mainLoop();
    EXPECT_FALSE(Director::getInstance()->isEnded());
}

// run() does the start and then the main loop, which the frame limit of 20 ends. With no gateway
// file the update is skipped, and main.lua prints the project folder as its writable path.
TEST_F(ShellTest, FullRunBootsTheGameAndEnds) {
    setenv("ZANT_EXIT_AFTER_FRAMES", "20", 1);
    EXPECT_EQ(shell({"-workdir", game()})->run(), 0);
    EXPECT_TRUE(log.contains("no gateway file. skip update."));
    EXPECT_TRUE(log.contains("[LUA-print] main ran in " + game())) << testing::PrintToString(log.lines());
}

// When a data folder beside the program can be made, it is created and used, and nothing is
// logged.
TEST(DefaultWritablePath, DataBesideTheProgramOrTheUsersDataFolder) {
    testkit::TempFolder folder("zant-writable");
    testkit::LogCapture log;
    EXPECT_EQ(chooseDefaultWritablePath(folder.path() + "bin", "game", folder.path() + "share"),
              folder.path() + "bin/data");
    struct stat info;
    EXPECT_EQ(stat((folder.path() + "bin/data").c_str(), &info), 0);
    EXPECT_TRUE(log.lines().empty());

    // /proc takes no new folders, not even from root.
    EXPECT_EQ(chooseDefaultWritablePath("/proc/self", "game", folder.path() + "share"), folder.path() + "share/game/");
    EXPECT_EQ(stat((folder.path() + "share/game").c_str(), &info), 0);
    EXPECT_TRUE(log.contains("zant-client: /proc/self/data is not writable, the writable path is " + folder.path() +
                             "share/game/"));
}

// The path ends in this test binary's own name, and the folder has no trailing '/', so adding one
// matches testkit's folder.
TEST(ExecutablePaths, FolderHasNoTrailingSeparator) {
    const std::string path = getExecutablePathUtf8();
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "test_shell_shell_run");
    EXPECT_EQ(getExecutableFolder() + "/", testkit::executableFolder());
}

} // namespace

namespace {

// Handing over settings without a project puts the program's folder two levels up in its place.
TEST(RuntimeEngineHandOver, WritePathThenProjectInFront) {
    // setProjectSettings puts the writable path's debugruntime/ first and the project second,
    // ahead of the existing search paths. With no project dir, the program's folder two levels up
    // takes the project's place.
    FileUtils* files = FileUtils::getInstance();
    testkit::TempFolder folder("zant-handover");
    files->setWritablePath(folder.path());
    files->setSearchPaths({"/elsewhere/"});
    ProjectSettings settings;
    RuntimeEngine::getInstance()->setProjectSettings(settings);
    const std::vector<std::string> paths = files->getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(
        std::vector<std::string>(paths.begin(), paths.begin() + 3),
        std::vector<std::string>({folder.path() + "debugruntime/", getExecutableFolder() + "/../../", "/elsewhere/"}));
    settings.setProjectDir("/game/");
    RuntimeEngine::getInstance()->setProjectSettings(settings);
    // A later hand-over with a project puts it second and records it in the engine's settings.
    EXPECT_EQ(files->getSearchPaths()[1], "/game/");
    EXPECT_EQ(RuntimeEngine::getInstance()->getSettings().getProjectDir(), "/game/");
    // No fixture runs here, so the test puts FileUtils back itself.
    files->setSearchPaths({});
    files->setWritablePath("");
}

} // namespace
