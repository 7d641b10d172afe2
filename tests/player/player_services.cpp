// The player and its services over a scripted dialog backend: the single instance, the message
// box's buttons and answers, the file dialogs' requests and results (filter text, several-files
// answers, failures), and the edit boxes (made on first use, placed, fonts).

#include "player/services/FileDialogTexts.h"
#include "player/services/PlayerWin.h"
#include "tests/kit/LogCapture.h"
#include "tests/player/ScriptedDialogBackend.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

using player::PlayerProtocol;
using player::PlayerWin;
using testkit::ScriptedDialogBackend;
using zant::os::MessageBoxAnswer;
using zant::os::MessageBoxButtons;
using zant::os::MessageBoxIcon;

namespace {

// Returns an empty string if getcwd fails.
std::string currentFolder() {
    char path[PATH_MAX];
    return getcwd(path, sizeof(path)) ? path : "";
}

// Appends a NUL after each string. For example, zeros({"a", ""}) is "a\0\0", the double-NUL-ended
// list used by the dialog filters and selection buffers.
std::string zeros(std::initializer_list<const char*> strings) {
    std::string text;
    for (const char* s : strings)
        text += std::string(s) + '\0';
    return text;
}

// The backend is handed to the dialog layer, and a raw pointer is kept to inspect requests. The
// destructor purges the player before clearing the backend, so the player's windows are destroyed
// while the backend still exists.
class PlayerServices : public testing::Test {
protected:
    PlayerServices() {
        auto owned = std::make_unique<ScriptedDialogBackend>();
        backend = owned.get();
        zant::os::setDialogBackend(std::move(owned));
    }
    ~PlayerServices() override {
        PlayerProtocol::purgeInstance();
        zant::os::setDialogBackend(nullptr);
    }

    PlayerWin* makePlayer() { return PlayerWin::create(nullptr); }

    testkit::LogCapture log;
    ScriptedDialogBackend* backend;
};

// --- the player ---

TEST_F(PlayerServices, OnePlayerAtATime) {
    // Each test starts with no player, because the fixture destructor purged the last one.
    EXPECT_EQ(PlayerProtocol::getInstance(), nullptr);
    PlayerWin* first = makePlayer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PlayerProtocol::getInstance(), first);
    EXPECT_NE(first->getMenuService(), nullptr);
    EXPECT_NE(first->getMessageBoxService(), nullptr);
    EXPECT_NE(first->getFileDialogService(), nullptr);
    EXPECT_NE(first->getEditBoxService(), nullptr);
    EXPECT_NE(first->getTaskService(), nullptr);

    // A second create is refused with an assertion, and the first player stays the instance.
    EXPECT_EQ(makePlayer(), nullptr);
    EXPECT_EQ(log.assertions(), std::vector<std::string>{"CAN NOT CREATE MORE PLAYER INSTANCE"});
    EXPECT_TRUE(log.contains("Assert failed: CAN NOT CREATE MORE PLAYER INSTANCE"));
    EXPECT_EQ(PlayerProtocol::getInstance(), first);

    // Purging frees the slot for a new player. Deleting a player directly clears it as well.
    PlayerProtocol::purgeInstance();
    EXPECT_EQ(PlayerProtocol::getInstance(), nullptr);
    PlayerWin* second = makePlayer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PlayerProtocol::getInstance(), second);
    delete second;
    EXPECT_EQ(PlayerProtocol::getInstance(), nullptr);
}

TEST_F(PlayerServices, SettingsAreKeptAsGiven) {
    PlayerWin* player = makePlayer();
    // Settings start at zeros and come back exactly as set, negative values included.
    EXPECT_EQ(player->getPlayerSettings().values, (std::array<int32_t, 3>{0, 0, 0}));
    player::PlayerWindowSettings settings;
    settings.values = {1, -20, 30};
    player->setPlayerSettings(settings);
    EXPECT_EQ(player->getPlayerSettings().values, settings.values);
}

// --- message boxes ---

struct MessageBoxCase {
    int buttons;
    MessageBoxButtons shown;
    MessageBoxIcon icon;
};

class MessageBoxButtonsTest : public PlayerServices, public testing::WithParamInterface<MessageBoxCase> {};

TEST_P(MessageBoxButtonsTest, ButtonsAndIconByValue) {
    makePlayer()->getMessageBoxService()->showMessageBox("Title", "Text", GetParam().buttons);
    ASSERT_EQ(backend->messageBoxes.size(), 1u);
    EXPECT_EQ(backend->messageBoxes[0].buttons, GetParam().shown);
    EXPECT_EQ(backend->messageBoxes[0].icon, GetParam().icon);
    EXPECT_EQ(backend->messageBoxes[0].title, "Title");
    EXPECT_EQ(backend->messageBoxes[0].message, "Text");
}

// 0 to 3 select Ok, OkCancel, YesNo and YesNoCancel. Ok gets the Information icon and the others
// get Question. Values out of range, such as 7 and -1, fall back to Ok with Information.
INSTANTIATE_TEST_SUITE_P(Values, MessageBoxButtonsTest,
                         testing::Values(MessageBoxCase{0, MessageBoxButtons::Ok, MessageBoxIcon::Information},
                                         MessageBoxCase{1, MessageBoxButtons::OkCancel, MessageBoxIcon::Question},
                                         MessageBoxCase{2, MessageBoxButtons::YesNo, MessageBoxIcon::Question},
                                         MessageBoxCase{3, MessageBoxButtons::YesNoCancel, MessageBoxIcon::Question},
                                         MessageBoxCase{7, MessageBoxButtons::Ok, MessageBoxIcon::Information},
                                         MessageBoxCase{-1, MessageBoxButtons::Ok, MessageBoxIcon::Information}));

// The answers map to 0 for Ok, 1 for Cancel, 2 for Yes and 3 for No. A failed box also gives 0.
// Each call logs its title and message, then its result.
TEST_F(PlayerServices, MessageBoxAnswersAndLogLines) {
    const std::pair<MessageBoxAnswer, int> answers[] = {{MessageBoxAnswer::Ok, 0},
                                                        {MessageBoxAnswer::Cancel, 1},
                                                        {MessageBoxAnswer::Yes, 2},
                                                        {MessageBoxAnswer::No, 3},
                                                        {MessageBoxAnswer::Failed, 0}};
    player::PlayerMessageBoxServiceProtocol* boxes = makePlayer()->getMessageBoxService();
    for (const auto& answer : answers) {
        backend->messageBoxAnswer = answer.first;
        log.clear();
        EXPECT_EQ(boxes->showMessageBox("Save?", "Your changes", 3), answer.second);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{
                      "PlayerMessageBoxServiceWin::showMessageBox() - title = Save?, message = Your changes",
                      "PlayerMessageBoxServiceWin::showMessageBox() - result = " + std::to_string(answer.second)}));
    }
}

// --- file dialogs ---

struct FilterCase {
    const char* extensions;
    std::string filter;
};

class FilterBuilder : public testing::TestWithParam<FilterCase> {};

// ";" separates groups, "|" splits a description from its patterns, and "," between patterns
// becomes ";". Without "|" the text serves as both description and patterns, and text after a
// second "|" is dropped. Empty input gives All Files, and a trailing ";" adds an empty " ()"
// group.
TEST_P(FilterBuilder, PairsOfDescriptionAndPatterns) {
    EXPECT_EQ(player::buildFileDialogFilter(GetParam().extensions), GetParam().filter);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterBuilder,
    testing::Values(FilterCase{"", zeros({"All Files (*.*)", "*.*", ""})},
                    FilterCase{"Images|*.png,*.jpg", zeros({"Images (*.png;*.jpg)", "*.png;*.jpg", ""})},
                    FilterCase{"*.lua", zeros({"*.lua (*.lua)", "*.lua", ""})},
                    FilterCase{"x,y", zeros({"x,y (x;y)", "x;y", ""})},
                    FilterCase{"Lua|*.lua;Images|*.png",
                               zeros({"Lua (*.lua)", "*.lua", "Images (*.png)", "*.png", ""})},
                    FilterCase{"a|b|c", zeros({"a (b)", "b", ""})},
                    FilterCase{"Images|*.png;", zeros({"Images (*.png)", "*.png", " ()", "", ""})}));

struct SelectionCase {
    std::string buffer;
    std::vector<std::string> paths;
};

class MultipleSelection : public testing::TestWithParam<SelectionCase> {};

// A single entry is a full path. With more entries, the first is a folder and each name is joined
// to it with "/", unless the folder already ends in "/". A missing final NUL still yields the last
// name, and an empty buffer yields nothing.
TEST_P(MultipleSelection, OnePathOrFolderAndNames) {
    EXPECT_EQ(player::parseMultipleSelection(GetParam().buffer), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, MultipleSelection,
    testing::Values(SelectionCase{"", {}}, SelectionCase{zeros({""}), {}},
                    SelectionCase{zeros({"/home/p/one.png", ""}), {"/home/p/one.png"}},
                    SelectionCase{zeros({"/home/p", "a.png", "b c.png", ""}), {"/home/p/a.png", "/home/p/b c.png"}},
                    SelectionCase{zeros({"/home/p/", "a.png", "b.png", ""}), {"/home/p/a.png", "/home/p/b.png"}},
                    SelectionCase{zeros({"/", "etc/x", "home/y", ""}), {"/etc/x", "/home/y"}},
                    SelectionCase{zeros({"/d", "a", "b"}), {"/d/a", "/d/b"}}));

TEST_F(PlayerServices, OpenDialogsAskWithTheFilterAndFolder) {
    player::PlayerFileDialogServiceProtocol* dialogs = makePlayer()->getFileDialogService();
    backend->fileAnswer.chosen = true;
    // A single path with one NUL is returned as it stands.
    backend->fileAnswer.buffer = zeros({"/data/one.png"});
    EXPECT_EQ(dialogs->openFile("Pick", "/data", "Images|*.png"), "/data/one.png");
    backend->fileAnswer.buffer = zeros({"/data", "a.png", "b.png", ""});
    EXPECT_EQ(dialogs->openMultiple("Pick some", "", ""), (std::vector<std::string>{"/data/a.png", "/data/b.png"}));

    ASSERT_EQ(backend->openRequests.size(), 2u);
    const zant::os::FileDialogRequest& one = backend->openRequests[0];
    EXPECT_EQ(one.title, "Pick");
    EXPECT_EQ(one.initialFolder, "/data");
    EXPECT_EQ(one.filter, zeros({"Images (*.png)", "*.png", ""}));
    EXPECT_FALSE(one.multiple);
    // A single-file request uses a PATH_MAX buffer, and a multiple-file request gets a larger one.
    EXPECT_EQ(one.bufferSize, size_t(PATH_MAX));
    const zant::os::FileDialogRequest& several = backend->openRequests[1];
    // The empty folder was replaced by the working directory, and the empty extensions by the All
    // Files filter.
    EXPECT_EQ(several.initialFolder, currentFolder());
    EXPECT_EQ(several.filter, zeros({"All Files (*.*)", "*.*", ""}));
    EXPECT_TRUE(several.multiple);
    EXPECT_GT(several.bufferSize, one.bufferSize);
    EXPECT_TRUE(log.lines().empty());
}

// With chosen unset the dialogs return empty results. A plain cancel is not logged.
TEST_F(PlayerServices, CancelledDialogsAreEmptyAndOnlyFailuresLog) {
    player::PlayerFileDialogServiceProtocol* dialogs = makePlayer()->getFileDialogService();
    EXPECT_EQ(dialogs->openFile("T", "", ""), "");
    EXPECT_TRUE(dialogs->openMultiple("T", "", "").empty());
    EXPECT_EQ(dialogs->saveFile("T", ""), "");
    EXPECT_TRUE(log.lines().empty());

    // When the backend reports an error code, openMultiple and saveFile each log one line with the
    // title and the code.
    backend->fileAnswer.errorCode = zant::os::kDialogErrorBufferTooSmall;
    EXPECT_TRUE(dialogs->openMultiple("Many", "", "").empty());
    EXPECT_EQ(dialogs->saveFile("Keep", "x.txt"), "");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "PlayerFileDialogServiceWin::openMultipleInternal() - failed, title (Many),  error code = 12291",
                  "PlayerFileDialogServiceWin::saveFile() - failed, title (Keep),  error code = 12291"}));
}

TEST_F(PlayerServices, SaveAndFolderDialogs) {
    player::PlayerFileDialogServiceProtocol* dialogs = makePlayer()->getFileDialogService();
    backend->fileAnswer.chosen = true;
    backend->fileAnswer.buffer = zeros({"/out/new.txt"});
    EXPECT_EQ(dialogs->saveFile("Save as", "/out/old.txt"), "/out/new.txt");
    ASSERT_EQ(backend->saveRequests.size(), 1u);
    // The save request passes the initial path through and leaves the initial folder empty.
    EXPECT_EQ(backend->saveRequests[0].initialPath, "/out/old.txt");
    EXPECT_EQ(backend->saveRequests[0].filter, zeros({"All Files (*.*)", "*.*", ""}));
    EXPECT_TRUE(backend->saveRequests[0].initialFolder.empty());

    backend->folderAnswer = "/chosen";
    EXPECT_EQ(dialogs->openDirectory("Folder", "/start"), "/chosen");
    EXPECT_EQ(dialogs->openDirectory("Folder", ""), "/chosen");
    ASSERT_EQ(backend->folderRequests.size(), 2u);
    EXPECT_EQ(backend->folderRequests[0].initialFolder, "/start");
    // An empty start folder is replaced by the working directory.
    EXPECT_EQ(backend->folderRequests[1].initialFolder, currentFolder());
}

// --- edit boxes ---

TEST_F(PlayerServices, EditBoxesAreMadeOnFirstUseAndPlacedInWholePixels) {
    player::PlayerEditBoxServiceProtocol* boxes = makePlayer()->getEditBoxService();
    // Calling hide or setText before anything is shown creates no windows.
    boxes->hide();
    boxes->setText("ignored");
    EXPECT_TRUE(backend->editWindows.empty());

    // The first show creates both windows, single-line first. The rectangle is truncated toward
    // zero: 10.7 gives 10, 300.9 gives 300 and 40.5 gives 40.
    boxes->showSingleLine(cocos2d::Rect(10.7f, 20.2f, 300.9f, 40.5f));
    ASSERT_EQ(backend->editWindows.size(), 2u);
    const auto& single = *backend->editWindows[0];
    const auto& multi = *backend->editWindows[1];
    EXPECT_FALSE(single.multiLine);
    EXPECT_TRUE(multi.multiLine);
    ASSERT_EQ(single.shown.size(), 1u);
    EXPECT_EQ(single.shown[0].x, 10);
    EXPECT_EQ(single.shown[0].y, 20);
    EXPECT_EQ(single.shown[0].width, 300);
    EXPECT_EQ(single.shown[0].height, 40);
    EXPECT_TRUE(multi.shown.empty());

    // NaN becomes 0, and values of magnitude 1e30 are clamped to plus or minus 1000000.
    boxes->showMultiLine(cocos2d::Rect(std::nanf(""), -1e30f, 1e30f, 5.0f));
    ASSERT_EQ(multi.shown.size(), 1u);
    EXPECT_EQ(multi.shown[0].x, 0);
    EXPECT_EQ(multi.shown[0].y, -1000000);
    EXPECT_EQ(multi.shown[0].width, 1000000);
    // Later shows reuse the two windows.
    EXPECT_EQ(backend->editWindows.size(), 2u);

    // Purging the player destroys both edit windows.
    PlayerProtocol::purgeInstance();
    EXPECT_TRUE(single.destroyed);
    EXPECT_TRUE(multi.destroyed);
}

TEST_F(PlayerServices, FontHeightIsPointsAtTheScreensPixelsPerInch) {
    struct Case {
        int points;
        int pixelsPerInch;
        int height;
    };
    // Height is points × pixels per inch / 72, rounded to nearest: 10 × 96 / 72 = 13.3 gives 13.
    // Halves round away from zero, so 9 × 100 / 72 = 12.5 gives 13 and -12.5 gives -13.
    const Case cases[] = {{12, 96, 16}, {10, 96, 13}, {9, 120, 15}, {9, 100, 13}, {-9, 100, -13}, {0, 96, 0}};
    player::PlayerEditBoxServiceProtocol* boxes = makePlayer()->getEditBoxService();
    for (const Case& c : cases) {
        backend->pixelsPerInch = c.pixelsPerInch;
        // Each call creates a new font and gives it to every edit window.
        boxes->setFont("Serif", c.points);
        ASSERT_FALSE(backend->fonts.empty());
        EXPECT_EQ(backend->fonts.back()->pixelHeight, c.height) << c.points << " pt at " << c.pixelsPerInch;
        EXPECT_EQ(backend->fonts.back()->face, "Serif");
        for (const auto& window : backend->editWindows)
            EXPECT_EQ(window->font, backend->fonts.back());
    }
    // Each new font lets go of the one before.
    EXPECT_EQ(backend->fonts.front().use_count(), 1);
}

// A failed font creation logs the face and the error code as 8 hex digits. Every window is then
// left with no font, not the earlier Sans.
TEST_F(PlayerServices, AFontThatCannotBeMadeLeavesNone) {
    player::PlayerEditBoxServiceProtocol* boxes = makePlayer()->getEditBoxService();
    boxes->setFont("Sans", 12);
    backend->fontError = 0x57;
    boxes->setFont("Nope", 12);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"PlayerEditBoxServiceWin::setFont() - create HFONT for font "
                                                    "\"Nope\" failed, error code = 0x00000057"});
    for (const auto& window : backend->editWindows)
        EXPECT_EQ(window->font, nullptr);
}

} // namespace
