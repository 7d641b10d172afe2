#pragma once

// The menus of the game's window, kept in the window's menu model (os/window/MenuModel.h): each item
// is an entry of its parent's menu with a 16-bit command id, from which the window's menu
// commands find their item again.

#include "engine/base/data/Vector.h"
#include "os/window/MenuModel.h"
#include "player/services/PlayerMenuServiceProtocol.h"

#include <cstdint>
#include <string>
#include <unordered_map>

struct GLFWwindow;

namespace player {

class PlayerMenuServiceWin;

class PlayerMenuItemWin : public PlayerMenuItem {
public:
    // Autoreleased.
    static PlayerMenuItemWin* create(const std::string& menuId, const std::string& title);
    ~PlayerMenuItemWin() override;

    void setTitle(const std::string& title) override;
    void setEnabled(bool enabled) override;
    void setChecked(bool checked) override;
    void setShortcut(const std::string& shortcut) override;

    uint16_t getCommandId() const { return _commandId; }

private:
    friend class PlayerMenuServiceWin;

    PlayerMenuItemWin(const std::string& menuId, const std::string& title) : PlayerMenuItem(menuId, title) {}
    void setParent(PlayerMenuItemWin* parent);
    // Changes this item's entry in the parent's menu; false (after the log line) on failure.
    bool updateEntry(const zant::os::MenuItemInfo& info, const char* operation, const char* what);

    PlayerMenuItemWin* _parent = nullptr; // retained; null for the root
    uint16_t _commandId = 0;              // 0 for the root
    zant::os::MenuHandle _menu = 0;       // its submenu, once it has children
    bool _menuBarEnabled = true;
    cocos2d::Vector<PlayerMenuItemWin*> _children; // in display order
};

class PlayerMenuServiceWin : public PlayerMenuServiceProtocol {
public:
    explicit PlayerMenuServiceWin(GLFWwindow* window);
    ~PlayerMenuServiceWin() override;

    PlayerMenuItem* addItem(const std::string& menuId, const std::string& title) override;
    PlayerMenuItem* addItem(const std::string& menuId, const std::string& title, const std::string& parentId,
                            int order) override;
    PlayerMenuItem* getItem(const std::string& menuId) override;
    bool removeItem(const std::string& menuId) override;
    void setMenuBarEnabled(bool enabled) override;

    // The item behind a menu command of the window; null for a command id of no item.
    PlayerMenuItemWin* findItemByCommandId(uint16_t commandId) const;

private:
    PlayerMenuItemWin* parentFor(const std::string& parentId);
    bool giveSubMenu(PlayerMenuItemWin* parent);
    bool removeItemInternal(PlayerMenuItemWin* item, bool renumber);
    static void renumberChildren(PlayerMenuItemWin* parent);
    static void releaseChildren(PlayerMenuItemWin* item);

    GLFWwindow* _window;
    bool _menuBarEnabled = true;
    // Counted like the other items: an item kept by someone else keeps its parents.
    PlayerMenuItemWin* _root;
    std::unordered_map<std::string, PlayerMenuItemWin*> _items;
    std::unordered_map<uint16_t, std::string> _commands;
};

} // namespace player
