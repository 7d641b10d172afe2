/*
 * Builds the menu bar from a table of rows and routes clicks through a table of actions.
 * setupMenuBar walks kMenuRows in order and turns each row into one item, a run of preset items,
 * or a zoom item that joins a list the click listener captures by value; the entry matching the
 * current settings is checked. A click event is read as JSON, skipped when its item is already
 * checked, and handed to the first action whose id or prefix matches, with the rest of the id as
 * its argument. Size, orientation and preset clicks start a new instance with changed settings and
 * end this one; zoom changes the open window in place.
 */
#include "shell/MenuBar.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/data/JsonParse.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/services/AppEvent.h"
#include "player/services/PlayerProtocol.h"
#include "player/settings/DeviceInfo.h"
#include "player/settings/MenuStringTable.h"
#include "player/settings/RuntimeConfigFile.h"
#include "player/settings/ScreenPresetTable.h"
#include "shell/ShellWindowProc.h"
#include "shell/SimulatorWin.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace cocos2d;
using player::PlayerMenuItem;
using player::PlayerMenuServiceProtocol;

namespace {

// Every item goes last among its siblings.
const int kMenuOrder = 9999;
// The largest click description read: a menu id and the fixed members.
const size_t kMaxClickDataBytes = 64 * 1024;
// The zoom a click may set, in percent (the menu offers 25 to 100).
const double kMaxZoomPercent = 1000;

// Chooses how addRow turns a row into items: one plain item, every screen preset, an orientation
// item checked from the settings, or a zoom item.
enum class RowKind { Plain, Presets, Portrait, Landscape, Zoom };

// zoomPercent is read only by Zoom rows, and Presets rows ignore titleKey because their titles
// come from the preset table.
struct MenuRow {
    const char* menuId;   // the preset rows: the prefix of their ids
    const char* parentId; // empty: the top level
    const char* titleKey; // looked up in the menu texts
    RowKind kind;
    int zoomPercent;
};

// Rows are added in this order and each child goes last under its parent, so siblings keep this
// order; the REFRESH rows come after HELP yet still join the View menu. Titles of "-" pass through
// menuText like any other key.
const MenuRow kMenuRows[] = {
    {"FILE_MENU", "", "File", RowKind::Plain, 0},
    {"EXIT_MENU", "FILE_MENU", "Exit", RowKind::Plain, 0},
    {"VIEW_MENU", "", "View", RowKind::Plain, 0},
    {"VIEWSIZE_ITEM_MENU_", "VIEW_MENU", "", RowKind::Presets, 0},
    {"DIRECTION_MENU_SEP", "VIEW_MENU", "-", RowKind::Plain, 0},
    {"DIRECTION_PORTRAIT_MENU", "VIEW_MENU", "Portrait", RowKind::Portrait, 0},
    {"DIRECTION_LANDSCAPE_MENU", "VIEW_MENU", "Landscape", RowKind::Landscape, 0},
    {"VIEW_SCALE_MENU_SEP", "VIEW_MENU", "-", RowKind::Plain, 0},
    {"VIEW_SCALE_MENU_100", "VIEW_MENU", "Zoom Out", RowKind::Zoom, 100},
    {"VIEW_SCALE_MENU_75", "VIEW_MENU", "Zoom Out", RowKind::Zoom, 75},
    {"VIEW_SCALE_MENU_50", "VIEW_MENU", "Zoom Out", RowKind::Zoom, 50},
    {"VIEW_SCALE_MENU_25", "VIEW_MENU", "Zoom Out", RowKind::Zoom, 25},
    {"HELP_MENU", "", "Help", RowKind::Plain, 0},
    {"ABOUT_MENUITEM", "HELP_MENU", "About", RowKind::Plain, 0},
    {"REFRESH_MENU_SEP", "VIEW_MENU", "-", RowKind::Plain, 0},
    {"REFRESH_MENU", "VIEW_MENU", "Refresh", RowKind::Plain, 0},
};

// Each call reads the device's current language and looks the key up in the menu string table.
std::string menuText(const std::string& key) {
    return MenuStringTable::getInstance()->getString(DeviceInfo::getInstance()->getLanguage(), key);
}

// 25, 50 or 75 when the scale truncates to one of them; 100 for any other scale.
int checkedZoomPercent(float frameScale) {
    const double percent = double(frameScale) * 100;
    // A scale of 0.5 gives 50 and checks the 50% row; 0.999 truncates to 99, which is no step, so
    // 100% is checked, as for any scale of 1 or more, or of 0 or less.
    const int truncated = percent > 0 && percent < 100 ? int(percent) : 100;
    return truncated == 25 || truncated == 50 || truncated == 75 ? truncated : 100;
}

PlayerMenuItem* addItem(PlayerMenuServiceProtocol& menus, const MenuRow& row, const std::string& menuId,
                        const std::string& title, bool checked) {
    // Top-level rows use the form without parent or order; children are placed last under their
    // parent.
    PlayerMenuItem* item =
        *row.parentId == '\0' ? menus.addItem(menuId, title) : menus.addItem(menuId, title, row.parentId, kMenuOrder);
    // A failed add gives null, which is returned unchecked, so callers must accept null.
    if (item && checked)
        item->setChecked(true);
    return item;
}

void addPresetRows(PlayerMenuServiceProtocol& menus, const MenuRow& row, const ProjectSettings& settings) {
    const ScreenPresetTable* presets = ScreenPresetTable::getInstance();
    // Only the preset at the index findPresetIndex gives for the current frame size is checked.
    const int checked = presets->findPresetIndex(settings.getFrameSize());
    for (int index = 0; index < presets->getPresetCount(); ++index)
        addItem(menus, row, row.menuId + std::to_string(index), presets->getPreset(index).title, index == checked);
}

void addRow(PlayerMenuServiceProtocol& menus, const MenuRow& row, const ProjectSettings& settings,
            ZoomMenuItems& zoomItems) {
    switch (row.kind) {
    case RowKind::Presets:
        addPresetRows(menus, row, settings);
        return;
    case RowKind::Zoom: {
        // The translated "Zoom Out" text followed by the percent, for example " (75%)" on the 75
        // row.
        const std::string title = menuText(row.titleKey) + " (" + std::to_string(row.zoomPercent) + "%)";
        const bool checked = row.zoomPercent == checkedZoomPercent(settings.getFrameScale());
        // Only items that were actually created join zoomItems, the list the zoom action unchecks
        // as a whole.
        if (PlayerMenuItem* item = addItem(menus, row, row.menuId, title, checked))
            zoomItems.pushBack(item);
        return;
    }
    case RowKind::Portrait:
    case RowKind::Landscape: {
        // The Portrait row is checked when the frame is portrait, the Landscape row when it is
        // landscape.
        const bool checked = row.kind == RowKind::Portrait ? settings.isFramePortrait() : settings.isFrameLandscape();
        addItem(menus, row, row.menuId, menuText(row.titleKey), checked);
        return;
    }
    case RowKind::Plain:
        addItem(menus, row, row.menuId, menuText(row.titleKey), false);
        return;
    }
}

// --- clicks ---

struct MenuClick {
    // The instance of the moment, taken from peekInstance for this click only.
    SimulatorWin& shell;
    // The menu id after the action's prefix.
    std::string rest;
    // Never null: onMenuClickedEvent returns before building a click whose event carries no user
    // data.
    PlayerMenuItem* item;
    // Refers to the listener's captured copy of the list, which lives as long as the listener.
    const ZoomMenuItems& zoomItems;
};

void zoom(const MenuClick& click) {
    // atof reads only a leading number, so "50" gives 50 and text with no leading number gives 0,
    // which the range check rejects.
    const double percent = std::atof(click.rest.c_str());
    // The test is a negation so that NaN fails it too; only 0 < percent <= 1000 gets through.
    if (!(percent > 0 && percent <= kMaxZoomPercent)) {
        log("zant-client: no zoom of %s%%", click.rest.c_str());
        return;
    }
    // 50 percent becomes a scale of 0.5, kept in the settings that relaunch and the other restarts
    // pass on.
    const float scale = float(percent / 100);
    click.shell.getSettings().setFrameScale(scale);
    // The window keeps its place and takes the frame's size at the new zoom.
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->setFrameZoomFactor(scale);
    // All zoom items are unchecked before the clicked one is checked, so the clicked item ends as
    // the only checked zoom item.
    for (PlayerMenuItem* item : click.zoomItems)
        item->setChecked(false);
    click.item->setChecked(true);
}

// A preset turned the way the frame is, at the window's place.
void viewSize(const MenuClick& click) {
    // errno is cleared first so that a later ERANGE can come only from this strtol.
    errno = 0;
    // Text with no number parses as 0 and picks preset 0; negative or too large indices are logged
    // and ignored below.
    const long index = std::strtol(click.rest.c_str(), nullptr, 10);
    const ScreenPresetTable* presets = ScreenPresetTable::getInstance();
    if (errno == ERANGE || index < 0 || index >= presets->getPresetCount()) {
        log("zant-client: no screen size %s", click.rest.c_str());
        return;
    }
    const ScreenPreset preset = presets->getPreset(int(index));
    ProjectSettings& settings = click.shell.getSettings();
    // A landscape frame takes the preset's sides swapped: a 640x960 preset becomes 960x640.
    settings.setFrameSize(settings.isFrameLandscape() ? Size(float(preset.height), float(preset.width))
                                                      : Size(float(preset.width), float(preset.height)));
    // The current window place is saved so the new instance opens where this one stands.
    settings.setWindowPosition(Vec2(float(click.shell.getWindowLeft()), float(click.shell.getWindowTop())));
    // Starts a new instance with these settings and ends this one.
    click.shell.openProjectWithSettings(settings);
}

// With isPrefix the id must start with menuId and act receives the remainder; otherwise the whole
// id must be equal and the remainder is empty.
struct MenuAction {
    const char* menuId; // or the prefix of the ids
    bool isPrefix;
    void (*act)(const MenuClick& click);
};

// The first match wins.
const MenuAction kMenuActions[] = {
    {"CLOSE_MENU", false, [](const MenuClick& click) { click.shell.quit(); }},
    {"EXIT_MENU", false, [](const MenuClick& click) { click.shell.quit(); }},
    {"REFRESH_MENU", false, [](const MenuClick& click) { click.shell.relaunch(); }},
    {"VIEW_SCALE_MENU_", true, zoom},
    {"VIEWSIZE_ITEM_MENU_", true, viewSize},
    {"DIRECTION_PORTRAIT_MENU", false,
     [](const MenuClick& click) {
         // The shell's own settings are turned and then passed whole to the new instance.
         click.shell.getSettings().makeFramePortrait();
         click.shell.openProjectWithSettings(click.shell.getSettings());
     }},
    {"DIRECTION_LANDSCAPE_MENU", false,
     [](const MenuClick& click) {
         // Same as portrait: the settings change in place before the restart.
         click.shell.getSettings().makeFrameLandscape();
         click.shell.openProjectWithSettings(click.shell.getSettings());
     }},
    {"ABOUT_MENUITEM", false, [](const MenuClick&) { showAboutDialog(); }},
};

// Fails when the member is missing or is not a string; GetStringLength keeps any zero bytes inside
// the string.
bool stringMember(const rapidjson::Document& document, const char* name, std::string& value) {
    const auto member = document.FindMember(name);
    if (member == document.MemberEnd() || !member->value.IsString())
        return false;
    value.assign(member->value.GetString(), member->value.GetStringLength());
    return true;
}

// The clicked menu id: the member "data" of a description whose "name" is "menuClicked".
bool readMenuId(const std::string& data, std::string& menuId) {
    rapidjson::Document document;
    std::string name;
    // The size check comes first so oversized text is never parsed; evaluation stops at the first
    // failing step, and menuId is written only when every earlier step passed.
    return data.size() <= kMaxClickDataBytes && parseJson(document, data) && document.IsObject() &&
           stringMember(document, "name", name) && name == "menuClicked" && stringMember(document, "data", menuId);
}

} // namespace

void SimulatorWin::setupMenuBar() {
    player::PlayerProtocol* player = player::PlayerProtocol::getInstance();
    PlayerMenuServiceProtocol* menus = player ? player->getMenuService() : nullptr;
    // Without a player or its menu service no items are built and neither listener is added, so
    // drops are ignored as well.
    if (!menus) {
        log("zant-client: no player menus for the menu bar");
        return;
    }
    // Captured by value into the click listener, so the list outlives this function.
    ZoomMenuItems zoomItems;
    for (const MenuRow& row : kMenuRows)
        addRow(*menus, row, _settings, zoomItems);

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create(AppEvent::kMenuClickedName,
                                    [zoomItems](EventCustom* event) { onMenuClickedEvent(event, zoomItems); }),
        1);
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create(AppEvent::kFileDroppedName, onFileDroppedEvent), 1);
}

void onMenuClickedEvent(EventCustom* event, const ZoomMenuItems& zoomItems) {
    const auto* click = dynamic_cast<AppEvent*>(event);
    SimulatorWin* shell = SimulatorWin::peekInstance();
    std::string menuId;
    // Events that are not AppEvents, arrive without a shell, carry no item, or hold no readable
    // menuClicked description are dropped without a log line.
    if (!click || !shell || !click->getUserData() || !readMenuId(click->getDataString(), menuId))
        return;
    // The event's user data is taken to be the item the click came from.
    auto* item = static_cast<PlayerMenuItem*>(click->getUserData());
    // Clicking an already checked item does nothing, so picking the current zoom, preset or
    // orientation causes no restart.
    if (item->isChecked())
        return;
    for (const MenuAction& action : kMenuActions) {
        // When menuId is shorter than the prefix, compare sees a shorter substring and never
        // reports a match.
        const size_t length = std::char_traits<char>::length(action.menuId);
        if (action.isPrefix ? menuId.compare(0, length, action.menuId) == 0 : menuId == action.menuId) {
            // "VIEW_SCALE_MENU_75" matches the prefix and passes "75"; an exact match passes
            // substr(size), which is empty.
            action.act(MenuClick{*shell, menuId.substr(action.isPrefix ? length : menuId.size()), item, zoomItems});
            return;
        }
    }
}

void onFileDroppedEvent(EventCustom* event) {
    const auto* drop = dynamic_cast<AppEvent*>(event);
    SimulatorWin* shell = SimulatorWin::peekInstance();
    if (!drop || !shell)
        return;
    // A trailing '/' is added before the checks, so only a folder that holds a config.json is
    // accepted.
    const std::string folder = drop->getDataString() + "/";
    const std::string configFile = folder + "config.json";
    const FileUtils* files = FileUtils::getInstance();
    if (!files->isDirectoryExist(folder) || !files->isFileExist(configFile))
        return;
    RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
    // The registry's config is reloaded from the dropped project, and its entry file becomes the
    // script.
    config->load(configFile);
    ProjectSettings& settings = shell->getSettings();
    settings.setProjectDir(folder);
    settings.setScriptFile(config->getEntryFile());
    // The dropped folder also becomes the place the project writes to.
    settings.setWritablePath(folder);
    // The runtime registry receives the whole updated settings, not only the changed fields.
    RuntimeEngine::getInstance()->setProjectSettings(settings);
}
