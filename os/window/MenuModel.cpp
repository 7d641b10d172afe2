/*
 * Keeps each menu as an ordered vector of entries in a map keyed by handles from a counter, plus a
 * map from window to menu-bar handle. Lookups go through findMenu and findEntry, which record a
 * failure code through fail; callers then return false and lastError reports that code. Destroying
 * a menu clears the windows that used it and destroys its submenus recursively. choose turns an
 * enabled plain entry into a command message through sendWindowMessage.
 */
#include "os/window/MenuModel.h"

#include "os/window/WindowMessage.h"

#include <algorithm>

namespace zant {
namespace os {

namespace {

// Copies only the fields whose bits are set. For example, fields = kMenuFieldText |
// kMenuFieldState (9) changes the text and state and leaves the id, submenu and separator flag as
// they were.
void applyFields(MenuEntry& target, const MenuItemInfo& info) {
    if (info.fields & kMenuFieldState)
        target.state = info.entry.state;
    if (info.fields & kMenuFieldId)
        target.commandId = info.entry.commandId;
    if (info.fields & kMenuFieldSubMenu)
        target.subMenu = info.entry.subMenu;
    if (info.fields & kMenuFieldText)
        target.text = info.entry.text;
    if (info.fields & kMenuFieldType)
        target.separator = info.entry.separator;
}

} // namespace

// A function-local static, so one model per process, made on first use.
MenuModel* MenuModel::getInstance() {
    static MenuModel model;
    return &model;
}

MenuHandle MenuModel::createMenu() {
    // Pre-increment makes the first handle 1, keeping 0 as "no menu"; handles are not reused.
    const MenuHandle menu = ++_lastHandle;
    // operator[] makes the empty entry list that marks the handle as existing.
    _menus[menu];
    return menu;
}

bool MenuModel::destroyMenu(MenuHandle menu) {
    const auto found = _menus.find(menu);
    if (found == _menus.end())
        return fail(kErrorInvalidMenuHandle);
    // The entries are moved out and the menu erased before recursing. The recursion then cannot
    // reach this menu again, even through a submenu that points back to it.
    const std::vector<MenuEntry> removed = std::move(found->second);
    _menus.erase(found);
    // Windows showing this menu as their bar fall back to 0 rather than keep a dead handle.
    for (auto& windowMenu : _windowMenus) {
        if (windowMenu.second == menu)
            windowMenu.second = 0;
    }
    for (const MenuEntry& entry : removed) {
        if (entry.subMenu)
            destroyMenu(entry.subMenu);
    }
    return true;
}

bool MenuModel::insertMenuItem(MenuHandle menu, size_t position, const MenuItemInfo& info) {
    std::vector<MenuEntry>* menuEntries = findMenu(menu);
    if (!menuEntries)
        return fail(kErrorInvalidMenuHandle);
    MenuEntry entry;
    applyFields(entry, info);
    // Clamps the position, so any position past the end appends.
    menuEntries->insert(menuEntries->begin() + std::min(position, menuEntries->size()), entry);
    return true;
}

bool MenuModel::setMenuItemInfo(MenuHandle menu, uint16_t commandId, const MenuItemInfo& info) {
    // Changes the first entry with that id. On failure the code comes from findEntry.
    MenuEntry* entry = findEntry(menu, commandId);
    if (!entry)
        return false;
    applyFields(*entry, info);
    return true;
}

bool MenuModel::deleteMenu(MenuHandle menu, uint16_t commandId) {
    MenuEntry* entry = findEntry(menu, commandId);
    if (!entry)
        return false;
    // Copied before the erase, which invalidates `entry`.
    const MenuHandle subMenu = entry->subMenu;
    // The menu is known to exist here, so operator[] only looks it up. The index comes from the
    // entry's offset into the vector's storage.
    std::vector<MenuEntry>& menuEntries = _menus[menu];
    menuEntries.erase(menuEntries.begin() + (entry - menuEntries.data()));
    if (subMenu)
        destroyMenu(subMenu);
    return true;
}

const std::vector<MenuEntry>* MenuModel::entries(MenuHandle menu) const {
    // const_cast only to share findMenu, which neither changes the model nor records a failure.
    return const_cast<MenuModel*>(this)->findMenu(menu);
}

void MenuModel::setWindowMenu(GLFWwindow* window, MenuHandle menu) {
    // Any handle is stored as given, including 0 or one not yet created.
    _windowMenus[window] = menu;
}

MenuHandle MenuModel::getWindowMenu(GLFWwindow* window) const {
    const auto found = _windowMenus.find(window);
    return found == _windowMenus.end() ? 0 : found->second;
}

void MenuModel::drawMenuBar(GLFWwindow*) {
    ++_menuBarDraws;
}

bool MenuModel::choose(MenuHandle menu, uint16_t commandId) {
    const MenuEntry* entry = findEntry(menu, commandId);
    // Entries that are separators, that have a submenu or that have any kMenuStateGrayed bit set
    // are refused without setting lastError. Only a missing menu or id sets it, through findEntry.
    if (!entry || entry->separator || entry->subMenu || (entry->state & kMenuStateGrayed))
        return false;
    sendWindowMessage(WindowMessage::command(commandId));
    return true;
}

std::vector<MenuEntry>* MenuModel::findMenu(MenuHandle menu) {
    const auto found = _menus.find(menu);
    return found == _menus.end() ? nullptr : &found->second;
}

MenuEntry* MenuModel::findEntry(MenuHandle menu, uint16_t commandId) {
    std::vector<MenuEntry>* menuEntries = findMenu(menu);
    if (!menuEntries) {
        fail(kErrorInvalidMenuHandle);
        return nullptr;
    }
    for (MenuEntry& entry : *menuEntries) {
        if (entry.commandId == commandId)
            return &entry;
    }
    fail(kErrorMenuItemNotFound);
    return nullptr;
}

bool MenuModel::fail(unsigned code) {
    _lastError = code;
    return false;
}

} // namespace os
} // namespace zant
