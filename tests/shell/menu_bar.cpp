// The shell's menu bar, built on the player's menus after a headless start: its rows as the
// window's menus show them, and each of its items clicked through the window's procedure, with
// the new instance of a relaunch or a view change observed as the real child it starts. Dropped
// project folders go to the runtime registry.

#include "engine/base/Director.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "os/window/MenuModel.h"
#include "os/window/WindowMessage.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/services/AppEvent.h"
#include "player/services/PlayerWin.h"
#include "shell/MenuBar.h"
#include "shell/SimulatorWin.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/shell/echo_child.h"
#include "tests/shell/shell_singletons.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace cocos2d;
using zant::os::WindowMessage;

namespace {

// Each test starts the shell headless on a small game written into a temporary folder. TearDown
// undoes what a start leaves behind (echo variable, shell singletons, search and writable paths,
// working folder), so a test can call TearDown and then SetUp to begin again inside one test body,
// as the looping tests do.
class MenuBarTest : public testing::Test {
protected:
    void SetUp() override {
        // Without a window, every start here goes through the headless view, including the starts
        // of the looping and restart tests.
        setenv("ZANT_HEADLESS", "1", 1);
        // The config's 960x640 landscape frame is what most expectations build on: at scale 1 it
        // is iPhone 4 (640x960) turned, so that size item and Landscape come up checked.
        writeFile(game() + "config.json",
                  R"({"init_cfg": {"width": 960, "height": 640, "isLandscape": true, "entry": "src/main.lua"}})");
        writeFile(game() + "src/main.lua", "");
        char path[PATH_MAX];
        // The folder is recorded here so that TearDown can make it current again, whatever folder
        // the start left as current.
        ASSERT_NE(getcwd(path, sizeof(path)), nullptr);
        startFolder = path;
    }
    void TearDown() override {
        // Children inherit the environment, so the variable must go, or a later test's new
        // instance would only echo its arguments and exit.
        unsetenv(shelltest::kEchoVariable);
        releaseShellSingletons();
        FileUtils* files = FileUtils::getInstance();
        // Search and writable paths set by a start are cleared so the next start in the same
        // process begins from none; the dropped-folder test reads index 1 of the search paths.
        files->setSearchPaths({});
        files->setWritablePath("");
        EXPECT_EQ(chdir(startFolder.c_str()), 0);
    }

    std::string game() const { return folder.path() + "game/"; }
    static void writeFile(const std::string& path, const std::string& contents) {
        // The parent folder is everything before the last '/', so "game/src/main.lua" creates
        // "game/src" first.
        FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
        testkit::writeFileAtomically(path, contents);
    }

    // A headless start on the game with the options, then the menu bar.
    SimulatorWin* start(const std::vector<std::string>& options) {
        // The words are "zant-client -workdir <game>/" followed by the options, as a command line
        // would give them.
        SimulatorWin* shell = SimulatorWin::getInstance();
        std::vector<std::string> words{"zant-client", "-workdir", game()};
        words.insert(words.end(), options.begin(), options.end());
        shell->setArguments(words);
        // The captured log is printed on failure, because prepareRun only reports a code.
        EXPECT_EQ(shell->prepareRun(), 0) << testing::PrintToString(log.lines());
        // prepareRun alone builds no menu bar (see StartUpBuildsNoMenuBar), so the bar is set up
        // as a separate step.
        shell->setupMenuBar();
        return shell;
    }

    static player::PlayerMenuServiceWin* menus() {
        // The cast takes the menu service to be the PlayerWin one that the shell installs; getItem
        // and findItemByCommandId below depend on it.
        return static_cast<player::PlayerMenuServiceWin*>(player::PlayerProtocol::getInstance()->getMenuService());
    }
    static player::PlayerMenuItemWin* item(const std::string& menuId) {
        return static_cast<player::PlayerMenuItemWin*>(menus()->getItem(menuId));
    }
    // The command of the item's entry, as a click on it sends it to the window.
    static void click(const std::string& menuId) {
        player::PlayerMenuItemWin* clicked = item(menuId);
        // ASSERT inside a void helper only returns from click; the calling test goes on, but the
        // failure is recorded.
        ASSERT_NE(clicked, nullptr) << menuId;
        // The command goes through the window's message path, as a real click would, not straight
        // to the listener.
        zant::os::sendWindowMessage(WindowMessage::command(clicked->getCommandId()));
    }
    // "menu id title [x]" for each entry, a submenu's entries indented below their entry.
    static void describeMenu(zant::os::MenuHandle menu, const std::string& indent, std::vector<std::string>& lines) {
        // Each entry is named by the item that owns its command id; separators print as "-". For
        // example, "  VIEW_SCALE_MENU_50 Zoom Out (50%) [x]" is a checked entry one level down.
        for (const zant::os::MenuEntry& entry : *zant::os::MenuModel::getInstance()->entries(menu)) {
            lines.push_back(indent + menus()->findItemByCommandId(entry.commandId)->getMenuId() + " " +
                            (entry.separator ? "-" : entry.text) +
                            (entry.state & zant::os::kMenuStateChecked ? " [x]" : ""));
            if (entry.subMenu)
                describeMenu(entry.subMenu, indent + "  ", lines);
        }
    }
    static std::set<std::string> checkedItems() {
        std::set<std::string> checked;
        // Walks the whole window menu from its root; a set makes the comparison independent of row
        // order.
        collectChecked(zant::os::MenuModel::getInstance()->getWindowMenu(nullptr), checked);
        return checked;
    }
    static void collectChecked(zant::os::MenuHandle menu, std::set<std::string>& checked) {
        for (const zant::os::MenuEntry& entry : *zant::os::MenuModel::getInstance()->entries(menu)) {
            if (entry.state & zant::os::kMenuStateChecked)
                checked.insert(menus()->findItemByCommandId(entry.commandId)->getMenuId());
            if (entry.subMenu)
                collectChecked(entry.subMenu, checked);
        }
    }
    // Whether the shell asked the engine's loop to end.
    static bool quitAfterAFrame() {
        // One iteration of the loop is enough for an end requested by a click to show in isEnded.
        Director::getInstance()->mainLoop();
        return Director::getInstance()->isEnded();
    }
    static GLView* view() { return Director::getInstance()->getOpenGLView(); }
    static ProjectSettings& settings() { return SimulatorWin::getInstance()->getSettings(); }

    testkit::TempFolder folder{"zant-menu-bar"};
    testkit::LogCapture log;
    std::string startFolder;
};

TEST_F(MenuBarTest, StartUpBuildsNoMenuBar) {
    SimulatorWin* shell = SimulatorWin::getInstance();
    shell->setArguments({"zant-client", "-workdir", game()});
    ASSERT_EQ(shell->prepareRun(), 0);
    EXPECT_TRUE(zant::os::MenuModel::getInstance()
                    ->entries(zant::os::MenuModel::getInstance()->getWindowMenu(nullptr))
                    ->empty());
    // A game's own "EXIT_MENU" item quits nothing without the menu bar's listener.
    menus()->addItem("EXIT_MENU", "Exit");
    click("EXIT_MENU");
    // A separate listener from the menu bar handles quitting; since setupMenuBar never ran, the
    // click reaches no listener that handles it.
    EXPECT_FALSE(quitAfterAFrame());
}

TEST_F(MenuBarTest, RowsInTableOrderWithTheirChecks) {
    start({"-resolution", "960x640", "-scale", "0.5"});
    std::vector<std::string> lines;
    describeMenu(zant::os::MenuModel::getInstance()->getWindowMenu(nullptr), "", lines);
    // The view-size rows follow the shell's fixed table of sizes; only the check marks depend on
    // the options.
    const std::vector<std::string> expected{
        "FILE_MENU File",
        "  EXIT_MENU Exit",
        "VIEW_MENU View",
        "  VIEWSIZE_ITEM_MENU_0 iPhone 3Gs (320x480)",
        "  VIEWSIZE_ITEM_MENU_1 iPhone 4 (640x960) [x]",
        "  VIEWSIZE_ITEM_MENU_2 iPhone 5 (640x1136)",
        "  VIEWSIZE_ITEM_MENU_3 iPhone 6 (750x1334)",
        "  VIEWSIZE_ITEM_MENU_4 iPhone 6Plus (1242x2208)",
        "  VIEWSIZE_ITEM_MENU_5 iPad (768x1024)",
        "  VIEWSIZE_ITEM_MENU_6 iPad Retina (1536x2048)",
        "  VIEWSIZE_ITEM_MENU_7 Android (480x800)",
        "  VIEWSIZE_ITEM_MENU_8 Android (480x854)",
        "  VIEWSIZE_ITEM_MENU_9 Android (540x960)",
        "  VIEWSIZE_ITEM_MENU_10 Android (600x1024)",
        "  VIEWSIZE_ITEM_MENU_11 Android (720x1280)",
        "  VIEWSIZE_ITEM_MENU_12 Android (800x1280)",
        "  VIEWSIZE_ITEM_MENU_13 Android (1080x1920)",
        "  DIRECTION_MENU_SEP -",
        "  DIRECTION_PORTRAIT_MENU Portrait",
        "  DIRECTION_LANDSCAPE_MENU Landscape [x]",
        "  VIEW_SCALE_MENU_SEP -",
        "  VIEW_SCALE_MENU_100 Zoom Out (100%)",
        "  VIEW_SCALE_MENU_75 Zoom Out (75%)",
        "  VIEW_SCALE_MENU_50 Zoom Out (50%) [x]",
        "  VIEW_SCALE_MENU_25 Zoom Out (25%)",
        "  REFRESH_MENU_SEP -",
        "  REFRESH_MENU Refresh",
        "HELP_MENU Help",
        "  ABOUT_MENUITEM About",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(MenuBarTest, ChecksFollowTheFrame) {
    // In each case the options give the frame, and the set lists exactly the rows expected to be
    // checked.
    const struct {
        std::vector<std::string> options;
        std::set<std::string> checked;
    } cases[] = {
        {{"-scale", "1"}, {"VIEWSIZE_ITEM_MENU_1", "DIRECTION_LANDSCAPE_MENU", "VIEW_SCALE_MENU_100"}},
        {{"-scale", "0.75", "-resolution", "480x800"},
         {"VIEWSIZE_ITEM_MENU_7", "DIRECTION_PORTRAIT_MENU", "VIEW_SCALE_MENU_75"}},
        {{"-scale", "0.25", "-resolution", "800x600"}, {"DIRECTION_LANDSCAPE_MENU", "VIEW_SCALE_MENU_25"}},
        // 60% is no zoom item's: the 100% one stands for it.
        {{"-scale", "0.6", "-portrait"}, {"VIEWSIZE_ITEM_MENU_1", "DIRECTION_PORTRAIT_MENU", "VIEW_SCALE_MENU_100"}},
        {{"-resolution", "700x700"}, {"VIEW_SCALE_MENU_100"}},
    };
    // 800x600 matches no size row in either direction, so only orientation and zoom are checked.
    // 700x700 is square, so it is neither portrait nor landscape and only the default 100% zoom is
    // checked. With -portrait, the config's 960x640 turns into 640x960, which is item 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        start(c.options);
        EXPECT_EQ(checkedItems(), c.checked);
        // The same fixture object is reused, so its temporary folder and log capture stay across
        // cases; only the shell state is rebuilt.
        TearDown();
        SetUp();
    }
}

TEST_F(MenuBarTest, ZoomItemsSetTheScaleFirstOfTheListeners) {
    start({"-scale", "1"});
    // The menu bar's listener has fixed priority 1: a listener at 2 sees the zoom done.
    std::vector<float> seenScales;
    // Lower fixed priorities run first, so this listener at 2 runs after the menu bar's, and each
    // click records a scale the bar has already set.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create(AppEvent::kMenuClickedName,
                                    [&](EventCustom*) { seenScales.push_back(settings().getFrameScale()); }),
        2);

    click("VIEW_SCALE_MENU_50");
    EXPECT_EQ(settings().getFrameScale(), 0.5f);
    EXPECT_EQ(view()->getFrameZoomFactor(), 0.5f);
    EXPECT_EQ(checkedItems(),
              (std::set<std::string>{"VIEWSIZE_ITEM_MENU_1", "DIRECTION_LANDSCAPE_MENU", "VIEW_SCALE_MENU_50"}));
    click("VIEW_SCALE_MENU_25");
    EXPECT_EQ(view()->getFrameZoomFactor(), 0.25f);
    EXPECT_EQ(checkedItems(),
              (std::set<std::string>{"VIEWSIZE_ITEM_MENU_1", "DIRECTION_LANDSCAPE_MENU", "VIEW_SCALE_MENU_25"}));
    EXPECT_EQ(seenScales, (std::vector<float>{0.5f, 0.25f}));

    // A click on the checked item does nothing.
    view()->setFrameZoomFactor(1.0f);
    click("VIEW_SCALE_MENU_25");
    EXPECT_EQ(view()->getFrameZoomFactor(), 1.0f);
    EXPECT_FALSE(quitAfterAFrame());
}

// One click that relaunches. resolution is the value expected after "-resolution" in the child's
// arguments, and position says whether "-position 120,80" is expected.
struct RestartCase {
    const char* name;
    std::vector<std::string> options;
    const char* clicked;
    const char* resolution;
    // The window's place travels with a view size and a refresh only.
    bool position;
};

class MenuBarRestart : public MenuBarTest, public testing::WithParamInterface<RestartCase> {};

TEST_P(MenuBarRestart, StartsTheNewInstanceAndQuits) {
    start(GetParam().options);
    // A known window position, so its presence or absence in the child's arguments can be checked.
    view()->setWindowPosition(120, 80);
    const std::string echoFile = folder.path() + "child-arguments";
    // The file is removed first so a file left from earlier cannot pass for this child's output;
    // the variable makes the child echo its arguments and exit.
    shelltest::echoChildrenInto(echoFile);
    click(GetParam().clicked);

    const std::vector<std::string> words = shelltest::echoedArguments(echoFile);
    ASSERT_FALSE(words.empty()) << "the new instance did not start";
    // The first word is the program path, which is dropped; the rest must equal the shell's own
    // settings, so the settings were updated before the child was launched.
    const std::vector<std::string> options(words.begin() + 1, words.end());
    EXPECT_EQ(options, settings().toArguments());
    const auto resolution = std::find(options.begin(), options.end(), "-resolution");
    ASSERT_NE(resolution, options.end());
    EXPECT_EQ(*(resolution + 1), GetParam().resolution);
    const auto position = std::find(options.begin(), options.end(), "-position");
    EXPECT_EQ(position != options.end() && *(position + 1) == "120,80", GetParam().position);
    EXPECT_TRUE(quitAfterAFrame());
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuBarRestart,
    testing::Values(RestartCase{"ViewSizeTurnedLandscape", {}, "VIEWSIZE_ITEM_MENU_0", "480x320", true},
                    RestartCase{"ViewSizePortrait", {"-portrait"}, "VIEWSIZE_ITEM_MENU_5", "768x1024", true},
                    RestartCase{"Portrait", {}, "DIRECTION_PORTRAIT_MENU", "640x960", false},
                    RestartCase{"Landscape", {"-portrait"}, "DIRECTION_LANDSCAPE_MENU", "960x640", false},
                    RestartCase{"Refresh", {}, "REFRESH_MENU", "960x640", true}),
    [](const testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

TEST_F(MenuBarTest, ExitAndCloseQuit) {
    for (const char* id : {"EXIT_MENU", "CLOSE_MENU"}) {
        SCOPED_TRACE(id);
        start({});
        // The game may add a close item of its own.
        menus()->addItem("CLOSE_MENU", "Close");
        click(id);
        EXPECT_TRUE(quitAfterAFrame());
        TearDown();
        SetUp();
    }
}

TEST_F(MenuBarTest, AboutItemWithoutAWindowLogsTheAboutBox) {
    start({});
    // With no window there is no dialog to show, so the about text goes to the log.
    click("ABOUT_MENUITEM");
    EXPECT_TRUE(log.contains("About Simulator: Cocos Simulator"));
    EXPECT_FALSE(quitAfterAFrame());
}

void dispatch(EventCustom& event) {
    // Dispatching directly skips the window, so events it could never produce can still reach the
    // menu bar's listener.
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

TEST_F(MenuBarTest, ClicksItCannotReadAreIgnored) {
    start({});
    player::PlayerMenuItem* half = item("VIEW_SCALE_MENU_50");
    const struct {
        const char* name;
        bool isAppEvent;
        std::string data;
        void* userData;
    } cases[] = {
        {"another event class", false, "", half},
        {"no menu item", true, R"({"data":"VIEW_SCALE_MENU_50","name":"menuClicked"})", nullptr},
        {"another name", true, R"({"data":"VIEW_SCALE_MENU_50","name":"menuOpened"})", half},
        {"no name", true, R"({"data":"VIEW_SCALE_MENU_50"})", half},
        {"no data", true, R"({"name":"menuClicked"})", half},
        {"data no string", true, R"({"data":50,"name":"menuClicked"})", half},
        {"no JSON", true, "VIEW_SCALE_MENU_50", half},
        {"an array", true, R"(["VIEW_SCALE_MENU_50","menuClicked"])", half},
        {"too deep", true, std::string(30000, '[') + std::string(30000, ']'), half},
        {"too long", true,
         R"({"data":"VIEW_SCALE_MENU_50","name":"menuClicked","x":")" + std::string(70000, 'x') + "\"}", half},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.isAppEvent) {
            AppEvent event(AppEvent::kMenuClickedName, AppEvent::kMenuClickedType);
            event.setDataString(c.data);
            event.setUserData(c.userData);
            dispatch(event);
        } else {
            EventCustom event(AppEvent::kMenuClickedName);
            event.setUserData(c.userData);
            dispatch(event);
        }
        // Every rejected case must leave the zoom at 1 and the 50% item unchecked.
        EXPECT_EQ(view()->getFrameZoomFactor(), 1.0f);
        EXPECT_FALSE(half->isChecked());
    }
    // The same click, readable.
    AppEvent event(AppEvent::kMenuClickedName, AppEvent::kMenuClickedType);
    // The same item and data as in the bad cases, built by the shell's own helper; this click must
    // change the zoom, so each rejection above came from the part that was broken.
    event.setDataString(AppEvent::menuClickedData("VIEW_SCALE_MENU_50"));
    event.setUserData(half);
    dispatch(event);
    EXPECT_EQ(view()->getFrameZoomFactor(), 0.5f);
}

// Items of the same names that the game added, or the separators: nothing breaks, nothing quits.
TEST_F(MenuBarTest, ItemsWithoutAnActionDoNothing) {
    start({});
    // The ids cover an unknown name, size indexes out of range (99, -1, and one too large to
    // parse), a zero zoom, a zoom too large for any float, and the two separator ids.
    for (const char* id :
         {"SOMETHING_ELSE", "VIEWSIZE_ITEM_MENU_99", "VIEWSIZE_ITEM_MENU_-1", "VIEWSIZE_ITEM_MENU_99999999999999999999",
          "VIEW_SCALE_MENU_0", "VIEW_SCALE_MENU_1e400", "VIEW_SCALE_MENU_SEP", "DIRECTION_MENU_SEP"}) {
        SCOPED_TRACE(id);
        // The separators are the menu bar's own.
        menus()->addItem(id, id);
        click(id);
        EXPECT_EQ(view()->getFrameZoomFactor(), 1.0f);
        EXPECT_EQ(settings().getFrameSize(), Size(960, 640));
        EXPECT_FALSE(quitAfterAFrame());
    }
    // The log shows that out-of-range sizes and unreadable zooms are reported, not only ignored.
    EXPECT_TRUE(log.contains("zant-client: no screen size 99"));
    EXPECT_TRUE(log.contains("zant-client: no zoom of SEP%"));
}

TEST_F(MenuBarTest, DroppedProjectFolderBecomesTheRuntimesProject) {
    start({});
    const std::string other = folder.path() + "other game";
    // The folder name contains a space, so paths with spaces are exercised too; the config gives
    // only an entry script.
    writeFile(other + "/config.json", R"({"init_cfg": {"entry": "src/other.lua"}})");
    writeFile(folder.path() + "no config/readme.txt", "");

    // Neither a folder without "config.json", nor a file, nor another class of event.
    zant::os::sendWindowMessage(WindowMessage::dropFiles({folder.path() + "no config"}));
    zant::os::sendWindowMessage(WindowMessage::dropFiles({other + "/config.json"}));
    EventCustom plain(AppEvent::kFileDroppedName);
    dispatch(plain);
    EXPECT_EQ(settings().getProjectDir(), game());
    EXPECT_EQ(RuntimeEngine::getInstance()->getSettings().getProjectDir(), game());

    // A drop holding one valid project folder and one without config.json switches to the valid
    // one; the stored paths gain a trailing '/'.
    zant::os::sendWindowMessage(WindowMessage::dropFiles({other, folder.path() + "no config"}));
    EXPECT_EQ(settings().getProjectDir(), other + "/");
    EXPECT_EQ(settings().getScriptFilePath(), other + "/src/other.lua");
    EXPECT_EQ(settings().getWritableFullPath(), other + "/");
    const ProjectSettings& runtime = RuntimeEngine::getInstance()->getSettings();
    EXPECT_EQ(runtime.getProjectDir(), other + "/");
    EXPECT_EQ(runtime.getScriptFilePath(), other + "/src/other.lua");
    // The dropped folder becomes the search path at index 1, and the entry script comes from its
    // own config.
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().at(1), other + "/");
    // Nothing restarts.
    EXPECT_FALSE(quitAfterAFrame());
}

} // namespace
