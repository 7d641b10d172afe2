#pragma once

// Menus of the game's window. A GLFW window has no menu bar of its own, so the menus are kept
// here as a model with the shape of the window system's menus: numbered menus holding entries
// (text or separator, state, command id, submenu), changed by position or by command id, and a
// menu set as a window's menu bar. Choosing an entry sends its command to the window's
// procedure, the way a click on a menu bar does. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct GLFWwindow;

namespace zant {
namespace os {

using MenuHandle = uint32_t; // 0: no menu

// Entry states (may be combined).
constexpr unsigned kMenuStateGrayed = 0x3;
constexpr unsigned kMenuStateChecked = 0x8;

// The codes of the failures that lastMenuError reports.
constexpr unsigned kErrorInvalidMenuHandle = 1401;
constexpr unsigned kErrorMenuItemNotFound = 1456;

struct MenuEntry {
    bool separator = false;
    unsigned state = 0;
    uint16_t commandId = 0;
    std::string text;
    MenuHandle subMenu = 0;
};

// What setMenuItemInfo changes, and what insertMenuItem takes from `entry`.
enum MenuItemField : unsigned {
    kMenuFieldState = 1,
    kMenuFieldId = 2,
    kMenuFieldSubMenu = 4,
    kMenuFieldText = 8,
    kMenuFieldType = 16,
};

struct MenuItemInfo {
    unsigned fields = 0;
    MenuEntry entry;
};

class MenuModel {
public:
    static MenuModel* getInstance();

    MenuHandle createMenu();
    // The menu and every submenu below it; false (kErrorInvalidMenuHandle) when unknown.
    bool destroyMenu(MenuHandle menu);
    // At the position, or at the end when the position is past it.
    bool insertMenuItem(MenuHandle menu, size_t position, const MenuItemInfo& info);
    // The entry of that command id in this menu.
    bool setMenuItemInfo(MenuHandle menu, uint16_t commandId, const MenuItemInfo& info);
    // The entry of that command id in this menu, with its submenu.
    bool deleteMenu(MenuHandle menu, uint16_t commandId);
    // The code of the last failure of the calls above.
    unsigned lastError() const { return _lastError; }

    // The entries in display order; null for an unknown menu.
    const std::vector<MenuEntry>* entries(MenuHandle menu) const;

    void setWindowMenu(GLFWwindow* window, MenuHandle menu);
    MenuHandle getWindowMenu(GLFWwindow* window) const;
    // Asks for the menu bar to be drawn again; counted, since nothing draws it yet.
    void drawMenuBar(GLFWwindow* window);
    unsigned menuBarDraws() const { return _menuBarDraws; }

    // A click on the entry of that command id in the menu: a command message to the window's
    // procedure when the entry is there, enabled, and neither a separator nor a submenu.
    bool choose(MenuHandle menu, uint16_t commandId);

private:
    std::vector<MenuEntry>* findMenu(MenuHandle menu);
    MenuEntry* findEntry(MenuHandle menu, uint16_t commandId);
    bool fail(unsigned code);

    MenuHandle _lastHandle = 0;
    std::map<MenuHandle, std::vector<MenuEntry>> _menus;
    std::map<GLFWwindow*, MenuHandle> _windowMenus;
    unsigned _lastError = 0;
    unsigned _menuBarDraws = 0;
};

} // namespace os
} // namespace zant
