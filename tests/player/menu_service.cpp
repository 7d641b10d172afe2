// The menu service over the window's menu model: command ids, order and its clamping,
// separators, unknown parents, duplicates, the item setters and enabling of the menu bar,
// removal of whole subtrees, and the exact log lines.

#include "engine/base/AutoreleasePool.h"
#include "os/window/MenuModel.h"
#include "os/window/WindowMessage.h"
#include "player/services/PlayerMenuServiceWin.h"
#include "tests/kit/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using player::PlayerMenuItem;
using player::PlayerMenuItemWin;
using player::PlayerMenuServiceWin;
using zant::os::MenuEntry;
using zant::os::MenuModel;

namespace {

// Stands in for the game's window: the model keeps one menu bar per window.
GLFWwindow* const kWindow = reinterpret_cast<GLFWwindow*>(0x1000);

// Each test gets a new service bound to kWindow plus a log capture. The MenuModel singleton is
// shared by all tests and outlives every fixture.
class MenuServiceTest : public testing::Test {
protected:
    // The service is destroyed before the pool is cleared, so items it released are freed inside
    // this test. Their destructor lines and menu bar changes then do not leak into the next test.
    ~MenuServiceTest() override {
        service.reset();
        drainPool();
    }

    // Clearing the current autorelease pool releases the objects queued in it. Tests call this
    // when they need to see items actually destroyed.
    static void drainPool() { cocos2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // An empty parent puts the item at the top level. The default order 9999 is larger than any
    // sibling count used here, so it appends, as the "appended" case shows.
    PlayerMenuItemWin* add(const std::string& id, const std::string& title, const std::string& parent = "",
                           int order = 9999) {
        // addItem returns the protocol type. The cast works because this service creates
        // PlayerMenuItemWin items.
        return static_cast<PlayerMenuItemWin*>(service->addItem(id, title, parent, order));
    }

    // Returns the entries of kWindow's menu bar, looked up afresh on each call so that changes
    // made by the service show.
    const std::vector<MenuEntry>& bar() const { return *model->entries(model->getWindowMenu(kWindow)); }

    // The entries of an item's submenu, as texts.
    std::vector<std::string> texts(zant::os::MenuHandle menu) const {
        std::vector<std::string> result;
        for (const MenuEntry& entry : *model->entries(menu))
            result.push_back(entry.text);
        return result;
    }

    // Maps each id to its item's current order. Each id must still exist, because getItem returns
    // null for an unknown id.
    std::vector<int> orders(const std::vector<std::string>& ids) {
        std::vector<int> result;
        for (const std::string& id : ids)
            result.push_back(service->getItem(id)->getOrder());
        return result;
    }

    // Entries are matched by command id because they carry no menu id. The function throws instead
    // of returning null, so a missing entry fails the test cleanly.
    const MenuEntry& entryOf(const std::vector<MenuEntry>& entries, PlayerMenuItemWin* item) const {
        for (const MenuEntry& entry : entries) {
            if (entry.commandId == item->getCommandId())
                return entry;
        }
        throw std::runtime_error("no entry for " + item->getMenuId());
    }

    testkit::LogCapture log;
    MenuModel* model = MenuModel::getInstance();
    // The service is built after model, in declaration order, so the model singleton exists before
    // the service registers its menu bar.
    std::unique_ptr<PlayerMenuServiceWin> service = std::make_unique<PlayerMenuServiceWin>(kWindow);
};

// Runs first in this program: the counter is process-wide.
TEST_F(MenuServiceTest, CommandIdsCountFrom4097AndFindTheirItems) {
    PlayerMenuItemWin* file = add("FILE_MENU", "File");
    PlayerMenuItemWin* exit = add("EXIT_MENU", "Exit", "FILE_MENU");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(exit, nullptr);
    // The first two items added in the process take 4097 and 4098. Nothing has 4099 yet, so that
    // lookup finds no item.
    EXPECT_EQ(file->getCommandId(), 4097);
    EXPECT_EQ(exit->getCommandId(), 4098);
    EXPECT_EQ(service->findItemByCommandId(4097), file);
    EXPECT_EQ(service->findItemByCommandId(4098), exit);
    EXPECT_EQ(service->findItemByCommandId(4099), nullptr);
    EXPECT_EQ(service->getItem("EXIT_MENU"), exit);

    // The parent became a group with a submenu hung on its entry in the menu bar.
    EXPECT_TRUE(file->isGroup());
    EXPECT_FALSE(exit->isGroup());
    const MenuEntry& fileEntry = entryOf(bar(), file);
    EXPECT_EQ(fileEntry.text, "File");
    // A submenu handle of 0 would mean the parent has no submenu, and texts() would have nothing
    // to read.
    ASSERT_NE(fileEntry.subMenu, 0u);
    EXPECT_EQ(texts(fileEntry.subMenu), std::vector<std::string>{"Exit"});
}

// Each case lists the requested orders of children added one after another under VIEW, and the
// titles the submenu must then show from top to bottom.
struct OrderCase {
    const char* name;
    std::vector<int> orders; // of the items "a", "b", "c", ... added in turn
    std::vector<std::string> shown;
};

class MenuOrder : public MenuServiceTest, public testing::WithParamInterface<OrderCase> {};

// Take orders {9999, 9999, 1}. a is appended at 0 and b at 1, then c asks for 1 and is inserted
// before b. The menu shows a, c, b, and the orders are renumbered to 0, 1, 2.
TEST_P(MenuOrder, ClampedToTheSiblingsAndRenumbered) {
    ASSERT_NE(add("VIEW", "View"), nullptr);
    std::vector<std::string> ids;
    for (size_t i = 0; i < GetParam().orders.size(); ++i) {
        // Each child's id and title is one letter, starting at 'a'.
        ids.push_back(std::string(1, char('a' + i)));
        ASSERT_NE(add(ids.back(), ids.back(), "VIEW", GetParam().orders[i]), nullptr);
    }
    const auto* view = static_cast<PlayerMenuItemWin*>(service->getItem("VIEW"));
    // The const_cast is only there to match entryOf's parameter type; nothing is modified through
    // it.
    const std::vector<std::string> shown = texts(entryOf(bar(), const_cast<PlayerMenuItemWin*>(view)).subMenu);
    EXPECT_EQ(shown, GetParam().shown);
    // Each item's order is its place among its siblings.
    for (size_t place = 0; place < shown.size(); ++place)
        EXPECT_EQ(service->getItem(shown[place])->getOrder(), int(place)) << shown[place];
}

// Orders are clamped to the range 0 to the sibling count. For example, -5 becomes 0 and 9999
// becomes the count, which appends. An order equal to the count appends too, and so does one just
// past the end.
INSTANTIATE_TEST_SUITE_P(Cases, MenuOrder,
                         testing::Values(OrderCase{"appended", {9999, 9999, 9999}, {"a", "b", "c"}},
                                         OrderCase{"zero puts first", {9999, 9999, 0}, {"c", "a", "b"}},
                                         OrderCase{"negative gives zero", {9999, -5}, {"b", "a"}},
                                         OrderCase{"in between", {9999, 9999, 1}, {"a", "c", "b"}},
                                         OrderCase{"just past the end appends", {0, 1, 2, 3}, {"a", "b", "c", "d"}},
                                         OrderCase{"the count itself appends", {9999, 9999, 2}, {"a", "b", "c"}}),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "zero
                             // puts first" becomes "zero_puts_first".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// An empty id, an empty title and a duplicate id are each refused: the call returns null and logs
// exactly one line.
TEST_F(MenuServiceTest, RefusedItemsLogAndGiveNull) {
    struct Case {
        const char* id;
        const char* title;
        const char* line;
    };
    ASSERT_NE(add("HELP", "Help"), nullptr);
    const Case cases[] = {
        {"", "Title", "MenuServiceWin::addItem() - menuId and title must is non-empty"},
        {"X", "", "MenuServiceWin::addItem() - menuId and title must is non-empty"},
        {"HELP", "Again", "MenuServiceWin::addItem() - menu id (HELP) is exists"},
    };
    for (const Case& c : cases) {
        // The log is cleared before each attempt so that it holds only that case's line.
        log.clear();
        EXPECT_EQ(add(c.id, c.title), nullptr) << c.line;
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
    // Only HELP is on the bar, and the refused duplicate left its title unchanged.
    EXPECT_EQ(bar().size(), 1u);
    EXPECT_EQ(service->getItem("HELP")->getTitle(), "Help");

    log.clear();
    // Looking up an unknown id also logs a line, naming the id.
    EXPECT_EQ(service->getItem("NOPE"), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"MenuServiceWin::getItem() - Invalid menu id (NOPE)"});
}

// An unknown parent is treated like an empty one. The item goes to the top level and nothing is
// logged.
TEST_F(MenuServiceTest, UnknownParentMeansTheTopLevelWithoutAMessage) {
    PlayerMenuItemWin* item = add("LOST", "Lost", "NO_SUCH_PARENT", 0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(bar().size(), 1u);
    EXPECT_EQ(bar()[0].text, "Lost");
    // The two-argument form: top level, last.
    service->addItem("SECOND", "Second");
    EXPECT_EQ(bar()[1].text, "Second");
}

// A title of "-" makes a separator. setTitle can switch an entry both ways, between separator and
// text.
TEST_F(MenuServiceTest, DashTitleIsASeparator) {
    PlayerMenuItemWin* line = add("SEP", "-");
    PlayerMenuItemWin* text = add("TEXT", "Text");
    EXPECT_TRUE(entryOf(bar(), line).separator);
    EXPECT_FALSE(entryOf(bar(), text).separator);
    // A separator is never chosen; a text entry sends its command.
    EXPECT_FALSE(model->choose(model->getWindowMenu(kWindow), line->getCommandId()));

    // Retitling an existing text entry to "-" turns it into a separator in place.
    text->setTitle("-");
    EXPECT_TRUE(entryOf(bar(), text).separator);
    line->setTitle("Back to text");
    EXPECT_FALSE(entryOf(bar(), line).separator);
    EXPECT_EQ(entryOf(bar(), line).text, "Back to text");
    EXPECT_EQ(line->getTitle(), "Back to text");

    log.clear();
    // An empty title is refused and the old title is kept. The log names the item's id, SEP, not
    // its current title.
    line->setTitle("");
    EXPECT_EQ(line->getTitle(), "Back to text");
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"MenuServiceWin::setTitle() - can not set menu title to empty, menu id (SEP)"});
}

TEST_F(MenuServiceTest, StatesOfChecksAndEnabling) {
    PlayerMenuItemWin* top = add("TOP", "Top");
    PlayerMenuItemWin* item = add("ITEM", "Item", "TOP");
    const auto stateOf = [&](PlayerMenuItemWin* which, const std::vector<MenuEntry>& entries) {
        return entryOf(entries, which).state;
    };
    // The submenu handle is read once and still names TOP's submenu after all the state changes
    // below.
    const zant::os::MenuHandle topMenu = entryOf(bar(), top).subMenu;

    item->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    // A disabled item is drawn greyed.
    EXPECT_EQ(stateOf(item, *model->entries(topMenu)), zant::os::kMenuStateGrayed);
    // The whole state is replaced: checking clears the greyed look (the flag stays).
    item->setChecked(true);
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(item->isEnabled());
    // The checked state replaces the entry's whole state, so the grey is gone.
    EXPECT_EQ(stateOf(item, *model->entries(topMenu)), zant::os::kMenuStateChecked);
    item->setChecked(false);
    // Unchecking leaves state 0 even though the item is still disabled: setChecked writes only the
    // check.
    EXPECT_EQ(stateOf(item, *model->entries(topMenu)), 0u);

    // With the menu bar disabled, enabling a top-level item still greys it.
    service->setMenuBarEnabled(false);
    // Disabling the menu bar greys the top-level entries.
    EXPECT_EQ(stateOf(top, bar()), zant::os::kMenuStateGrayed);
    top->setEnabled(true);
    EXPECT_TRUE(top->isEnabled());
    // Enabling the item does not override a disabled bar; the entry stays greyed.
    EXPECT_EQ(stateOf(top, bar()), zant::os::kMenuStateGrayed);
    service->setMenuBarEnabled(true);
    // Once the bar is enabled again, the top entry's state returns to 0.
    EXPECT_EQ(stateOf(top, bar()), 0u);
    top->setEnabled(true);
    EXPECT_EQ(stateOf(top, bar()), 0u);

    // A shortcut changes nothing.
    item->setShortcut("Ctrl+Q");
    // The shortcut is not stored, so the getter still returns an empty string.
    EXPECT_EQ(item->getShortcut(), "");
}

// The tree built here is FILE with OPEN, RECENT (holding ONE and TWO) and QUIT, plus HELP at the
// top level.
TEST_F(MenuServiceTest, RemovingAParentRemovesItsSubtree) {
    add("FILE", "File");
    add("OPEN", "Open", "FILE");
    add("RECENT", "Recent", "FILE");
    add("ONE", "One", "RECENT");
    add("TWO", "Two", "RECENT");
    add("QUIT", "Quit", "FILE");
    add("HELP", "Help");
    // Command ids are captured before removal so the lookups afterwards can show they no longer
    // resolve.
    const uint16_t twoId = static_cast<PlayerMenuItemWin*>(service->getItem("TWO"))->getCommandId();
    const uint16_t recentId = static_cast<PlayerMenuItemWin*>(service->getItem("RECENT"))->getCommandId();
    // The current redraw count of the menu bar, compared after the removal.
    const unsigned drawsBefore = model->menuBarDraws();

    log.clear();
    EXPECT_TRUE(service->removeItem("RECENT"));
    // Removal is depth first: ONE and TWO are logged before RECENT itself.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"MenuServiceWin::removeItem() - remove menu item (ONE)",
                                                     "MenuServiceWin::removeItem() - remove menu item (TWO)",
                                                     "MenuServiceWin::removeItem() - remove menu item (RECENT)"}));
    // One redraw per removed item: three items removed, three draws.
    EXPECT_EQ(model->menuBarDraws(), drawsBefore + 3);
    EXPECT_EQ(service->findItemByCommandId(twoId), nullptr);
    EXPECT_EQ(service->findItemByCommandId(recentId), nullptr);
    // The log is cleared here because getItem on removed ids logs "Invalid menu id".
    log.clear();
    EXPECT_EQ(service->getItem("ONE"), nullptr);
    EXPECT_EQ(service->getItem("RECENT"), nullptr);

    // The remaining siblings are renumbered and the menu shows them.
    auto* file = static_cast<PlayerMenuItemWin*>(service->getItem("FILE"));
    EXPECT_EQ(texts(entryOf(bar(), file).subMenu), (std::vector<std::string>{"Open", "Quit"}));
    // OPEN keeps 0, and QUIT moves from 2 to 1 now that RECENT is gone.
    EXPECT_EQ(orders({"OPEN", "QUIT"}), (std::vector<int>{0, 1}));

    // The ids may be used again.
    EXPECT_NE(add("RECENT", "Recent again", "FILE", 1), nullptr);
    EXPECT_EQ(texts(entryOf(bar(), file).subMenu), (std::vector<std::string>{"Open", "Recent again", "Quit"}));

    // Removed items go (with their submenu) once nothing else holds them.
    log.clear();
    // removeItem detaches the items. They are destroyed only when the pool is cleared.
    EXPECT_TRUE(service->removeItem("FILE"));
    drainPool();
    // Only HELP is left on the bar.
    EXPECT_EQ(bar().size(), 1u);
    // FILE, which held a submenu, logs "(HMENU)" when destroyed. QUIT is a plain item and logs
    // without it.
    EXPECT_TRUE(log.contains("PlayerMenuItemWin::~PlayerMenuItemWin() - FILE (HMENU)"));
    EXPECT_TRUE(log.contains("PlayerMenuItemWin::~PlayerMenuItemWin() - QUIT"));

    log.clear();
    // Removing the same id a second time fails and logs it as an invalid id.
    EXPECT_FALSE(service->removeItem("FILE"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"MenuServiceWin::removeItem() - Invalid menu id (FILE)"});
}

TEST_F(MenuServiceTest, ChoosingAnEntrySendsItsCommandToTheWindow) {
    std::vector<uint32_t> commands;
    // The window proc records each message's wParam, which carries the chosen command id. It
    // captures commands by reference, so it is cleared at the end of the test.
    zant::os::setWindowProc([&](const zant::os::WindowMessage& message) -> intptr_t {
        commands.push_back(message.wParam);
        return 0;
    });
    PlayerMenuItemWin* group = add("GROUP", "Group");
    PlayerMenuItemWin* item = add("ITEM", "Item", "GROUP");
    const zant::os::MenuHandle groupMenu = entryOf(bar(), group).subMenu;

    // choose returns true only when it sent a command to the window.
    EXPECT_TRUE(model->choose(groupMenu, item->getCommandId()));
    item->setEnabled(false);
    // A disabled item is not chosen, and nothing is sent.
    EXPECT_FALSE(model->choose(groupMenu, item->getCommandId()));
    // A submenu's own entry opens the submenu; it sends nothing.
    EXPECT_FALSE(model->choose(model->getWindowMenu(kWindow), group->getCommandId()));
    // Exactly one command arrived, from the first choice. The disabled item and the group entry
    // sent nothing.
    EXPECT_EQ(commands, std::vector<uint32_t>{item->getCommandId()});
    // The proc is removed before commands goes out of scope, so later messages do not write to a
    // dead vector.
    zant::os::setWindowProc(nullptr);
}

TEST_F(MenuServiceTest, ItemsOutlivingTheServiceKeepTheirParents) {
    PlayerMenuItemWin* item = add("KEPT", "Kept");
    // The extra retain keeps the item alive after the service is destroyed and the pool is
    // drained.
    item->retain();
    service.reset();
    drainPool();
    // The window still has a menu because the item still holds its parents.
    EXPECT_NE(model->getWindowMenu(kWindow), 0u);
    log.clear();
    item->setChecked(true); // the entry is still there: the root and its menu live on
    EXPECT_TRUE(item->isChecked());
    // The last release frees KEPT and then the root it held. That takes the window's menu away, so
    // the lookup gives 0.
    item->release();
    EXPECT_TRUE(log.contains("PlayerMenuItemWin::~PlayerMenuItemWin() - KEPT"));
    EXPECT_TRUE(log.contains("PlayerMenuItemWin::~PlayerMenuItemWin() - __ROOT__ (HMENU)"));
    EXPECT_EQ(model->getWindowMenu(kWindow), 0u);
}

} // namespace
