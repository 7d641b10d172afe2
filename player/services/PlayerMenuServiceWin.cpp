/*
 * Keeps the player's menu tree in the window's menu model. Each item retains its parent and holds
 * its children in a cocos2d Vector, which retains them. Two maps, by menu id and by command id,
 * hold plain pointers and let the service and the window's commands find items. Adding makes the
 * parent's submenu on demand, inserts the entry, then records the item. Removal works from the
 * leaves up and renumbers only the named item's siblings. Command ids come from one counter shared
 * by every service instance.
 */
#include "player/services/PlayerMenuServiceWin.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <new>

using zant::os::MenuItemInfo;
using zant::os::MenuModel;

namespace player {

namespace {

// Incremented before each use, so the first item gets 4097; wraps like a 16-bit value.
uint16_t lastCommandId = 4096;

MenuItemInfo stateInfo(unsigned state) {
    MenuItemInfo info;
    info.fields = zant::os::kMenuFieldState;
    info.entry.state = state;
    return info;
}

// Text (or a separator line for "-") of an entry.
void describeTitle(MenuItemInfo& info, const std::string& title) {
    info.fields |= zant::os::kMenuFieldText | zant::os::kMenuFieldType;
    // The type field is always written, so retitling a separator with other text turns it back
    // into a normal entry.
    info.entry.separator = title == "-";
    info.entry.text = title;
}

} // namespace

// --- items ---

PlayerMenuItemWin* PlayerMenuItemWin::create(const std::string& menuId, const std::string& title) {
    // The lasting count comes from the parent's children Vector once addItem inserts the item.
    auto* item = new (std::nothrow) PlayerMenuItemWin(menuId, title);
    if (item)
        item->autorelease();
    return item;
}

PlayerMenuItemWin::~PlayerMenuItemWin() {
    // Releasing the parent may end it too, which can cascade up to the root when nothing else
    // holds it.
    CC_SAFE_RELEASE(_parent);
    if (_menu) {
        cocos2d::log("PlayerMenuItemWin::~PlayerMenuItemWin() - %s (HMENU)", _menuId.c_str());
        // Only items that were given children own a submenu to destroy.
        MenuModel::getInstance()->destroyMenu(_menu);
    } else {
        cocos2d::log("PlayerMenuItemWin::~PlayerMenuItemWin() - %s", _menuId.c_str());
    }
}

void PlayerMenuItemWin::setParent(PlayerMenuItemWin* parent) {
    // Retaining before releasing means setting the same parent again cannot free it in between.
    CC_SAFE_RETAIN(parent);
    CC_SAFE_RELEASE(_parent);
    _parent = parent;
}

bool PlayerMenuItemWin::updateEntry(const MenuItemInfo& info, const char* operation, const char* what) {
    MenuModel* model = MenuModel::getInstance();
    // The root has no parent and so no entry; any change to it fails and logs.
    if (_parent && model->setMenuItemInfo(_parent->_menu, _commandId, info))
        return true;
    cocos2d::log("MenuServiceWin::%s() - set menu %s failed, menu id (%s). error code = %u", operation, what,
                 _menuId.c_str(), model->lastError());
    return false;
}

void PlayerMenuItemWin::setTitle(const std::string& title) {
    if (title.empty()) {
        cocos2d::log("MenuServiceWin::setTitle() - can not set menu title to empty, menu id (%s)", _menuId.c_str());
        return;
    }
    MenuItemInfo info;
    describeTitle(info, title);
    if (updateEntry(info, "setTitle", "title"))
        _title = title;
}

void PlayerMenuItemWin::setEnabled(bool enabled) {
    // While the menu bar is disabled, the entry is written greyed, but _isEnabled still records
    // the requested value.
    if (updateEntry(stateInfo(enabled && _menuBarEnabled ? 0 : zant::os::kMenuStateGrayed), "setEnabled", "enabled"))
        _isEnabled = enabled;
}

// The whole state is replaced: checking an item also clears a greyed look.
void PlayerMenuItemWin::setChecked(bool checked) {
    // Unchecking writes 0 as well, so it shows a greyed entry as enabled while _isEnabled keeps
    // its old value.
    if (updateEntry(stateInfo(checked ? zant::os::kMenuStateChecked : 0), "setChecked", "checked"))
        _isChecked = checked;
}

void PlayerMenuItemWin::setShortcut(const std::string&) {}

// --- the service ---

// A GLFW window has no system menu: the top level is a new menu bar of the window.
PlayerMenuServiceWin::PlayerMenuServiceWin(GLFWwindow* window)
    : _window(window), _root(new PlayerMenuItemWin("__ROOT__", "")) {
    MenuModel* model = MenuModel::getInstance();
    // The root's menu exists from the start, so addItem never asks giveSubMenu for the root, which
    // has no parent entry to hang one on.
    _root->_menu = model->createMenu();
    model->setWindowMenu(window, _root->_menu);
}

// Parents and children hold each other: the tree is let go of from the leaves up. Items that
// someone else still holds keep their parents (and the root with its menu) until they go.
PlayerMenuServiceWin::~PlayerMenuServiceWin() {
    releaseChildren(_root);
    _root->release();
}

PlayerMenuItem* PlayerMenuServiceWin::addItem(const std::string& menuId, const std::string& title) {
    // addItem clamps 9999 to the number of top-level items, so the new item is appended.
    return addItem(menuId, title, "", 9999);
}

PlayerMenuItem* PlayerMenuServiceWin::addItem(const std::string& menuId, const std::string& title,
                                              const std::string& parentId, int order) {
    if (menuId.empty() || title.empty()) {
        cocos2d::log("MenuServiceWin::addItem() - menuId and title must is non-empty");
        return nullptr;
    }
    // Duplicates are rejected before anything is created, so a failed call leaves the tree
    // unchanged.
    if (_items.count(menuId)) {
        cocos2d::log("MenuServiceWin::addItem() - menu id (%s) is exists", menuId.c_str());
        return nullptr;
    }
    PlayerMenuItemWin* parent = parentFor(parentId);
    // The first child of a leaf item gives it a submenu. If that fails, nothing is inserted, but
    // the parent keeps the new menu.
    if (!parent->_menu && !giveSubMenu(parent))
        return nullptr;

    PlayerMenuItemWin* item = PlayerMenuItemWin::create(menuId, title);
    // Pre-increment: with the counter at 4096, the first item gets 4097.
    item->_commandId = ++lastCommandId;
    // The parent is retained from here. If the insert below fails, the autoreleased item later
    // ends and releases it.
    item->setParent(parent);

    MenuItemInfo info = stateInfo(0); // a new item is enabled and unchecked
    info.fields |= zant::os::kMenuFieldId;
    info.entry.commandId = item->_commandId;
    describeTitle(info, title);
    // Example: with two siblings, order -3 gives position 0 and order 9999 gives 2, after both.
    const ssize_t position = std::min<ssize_t>(std::max(order, 0), parent->_children.size());
    MenuModel* model = MenuModel::getInstance();
    if (!model->insertMenuItem(parent->_menu, size_t(position), info)) {
        cocos2d::log("MenuServiceWin::addItem() - insert new menu item failed, menu id (%s). error code = %u",
                     menuId.c_str(), model->lastError());
        return nullptr;
    }
    // The Vector retains the item, which keeps it alive past the autorelease.
    parent->_children.insert(position, item);
    _items[menuId] = item;
    _commands[item->_commandId] = menuId;
    // Orders become 0 to n-1 in display order, so the requested order survives only as a position.
    renumberChildren(parent);
    return item;
}

PlayerMenuItem* PlayerMenuServiceWin::getItem(const std::string& menuId) {
    const auto found = _items.find(menuId);
    if (found == _items.end()) {
        cocos2d::log("MenuServiceWin::getItem() - Invalid menu id (%s)", menuId.c_str());
        return nullptr;
    }
    // The pointer is not retained; it stays valid while the item is in the tree.
    return found->second;
}

bool PlayerMenuServiceWin::removeItem(const std::string& menuId) {
    const auto found = _items.find(menuId);
    if (found == _items.end()) {
        cocos2d::log("MenuServiceWin::removeItem() - Invalid menu id (%s)", menuId.c_str());
        return false;
    }
    return removeItemInternal(found->second, true);
}

void PlayerMenuServiceWin::setMenuBarEnabled(bool enabled) {
    _menuBarEnabled = enabled;
    MenuModel* model = MenuModel::getInstance();
    for (PlayerMenuItemWin* child : _root->_children) {
        // The whole state is written, so re-enabling shows every top-level entry enabled whatever
        // its own _isEnabled, and clears their checks.
        model->setMenuItemInfo(_root->_menu, child->_commandId, stateInfo(enabled ? 0 : zant::os::kMenuStateGrayed));
        child->_menuBarEnabled = enabled;
    }
}

PlayerMenuItemWin* PlayerMenuServiceWin::findItemByCommandId(uint16_t commandId) const {
    // Two lookups: the command id finds a menu id, which finds the item. A command left over from
    // a removed item gives null.
    const auto command = _commands.find(commandId);
    if (command == _commands.end())
        return nullptr;
    const auto item = _items.find(command->second);
    return item == _items.end() ? nullptr : item->second;
}

// An empty or unknown parent id means the top level.
PlayerMenuItemWin* PlayerMenuServiceWin::parentFor(const std::string& parentId) {
    const auto found = parentId.empty() ? _items.end() : _items.find(parentId);
    return found == _items.end() ? _root : found->second;
}

// The parent's first child gives it a submenu, hung on the parent's own entry. The submenu
// stays with the parent even when hanging it fails.
bool PlayerMenuServiceWin::giveSubMenu(PlayerMenuItemWin* parent) {
    MenuModel* model = MenuModel::getInstance();
    // The parent's own entry lives in its parent's menu, hence _parent->_menu.
    parent->_menu = model->createMenu();
    parent->_isGroup = true;
    MenuItemInfo info;
    info.fields = zant::os::kMenuFieldSubMenu;
    info.entry.subMenu = parent->_menu;
    if (model->setMenuItemInfo(parent->_parent->_menu, parent->_commandId, info))
        return true;
    cocos2d::log("MenuServiceWin::addItem() - set menu handle failed, menu id (%s). error code = %u",
                 parent->_menuId.c_str(), model->lastError());
    return false;
}

// Children go first, each without renumbering; only the item the caller named renumbers its
// siblings.
bool PlayerMenuServiceWin::removeItemInternal(PlayerMenuItemWin* item, bool renumber) {
    // A failed child removal stops everything: children already removed stay gone and the rest
    // stay in place.
    while (!item->_children.empty()) {
        if (!removeItemInternal(item->_children.front(), false))
            return false;
    }
    MenuModel* model = MenuModel::getInstance();
    PlayerMenuItemWin* parent = item->_parent;
    if (!model->deleteMenu(parent->_menu, item->_commandId)) {
        cocos2d::log("MenuServiceWin::removeItem() - remove menu item failed, menu id (%s). error code = %u",
                     item->_menuId.c_str(), model->lastError());
        return false;
    }
    // Copied because erasing from the Vector may release and free the item.
    const std::string menuId = item->_menuId;
    const uint16_t commandId = item->_commandId;
    // Matched by command id within the parent's children.
    const auto sibling = std::find_if(parent->_children.begin(), parent->_children.end(),
                                      [commandId](PlayerMenuItemWin* child) { return child->_commandId == commandId; });
    if (sibling != parent->_children.end()) {
        cocos2d::log("MenuServiceWin::removeItem() - remove menu item (%s)", menuId.c_str());
        parent->_children.erase(sibling); // the item may be gone from here on
    } else {
        cocos2d::log("MenuServiceWin::removeItem() - remove menu item (%s) failed, not found command id from "
                     "parent->children",
                     menuId.c_str());
    }
    _items.erase(menuId);
    _commands.erase(commandId);
    if (renumber)
        renumberChildren(parent);
    // The menu bar is redrawn after every removal, including each child's.
    model->drawMenuBar(_window);
    return true;
}

void PlayerMenuServiceWin::releaseChildren(PlayerMenuItemWin* item) {
    // Only the Vector counts are dropped here, leaves first. Each item's destructor destroys its
    // submenu once its count ends.
    for (PlayerMenuItemWin* child : item->_children)
        releaseChildren(child);
    item->_children.clear();
}

void PlayerMenuServiceWin::renumberChildren(PlayerMenuItemWin* parent) {
    int order = 0;
    for (PlayerMenuItemWin* child : parent->_children)
        child->_order = order++;
}

} // namespace player
