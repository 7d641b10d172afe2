#pragma once

// The player's menus: a tree of items named by string menu ids, with titles, order, separators
// (title "-"), checks and enabling.

#include "engine/base/Ref.h"
#include "player/services/PlayerServiceProtocol.h"

#include <string>

namespace player {

class PlayerMenuItem : public cocos2d::Ref {
public:
    virtual void setTitle(const std::string& title) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setChecked(bool checked) = 0;
    virtual void setShortcut(const std::string& shortcut) = 0;

    const std::string& getMenuId() const { return _menuId; }
    const std::string& getTitle() const { return _title; }
    int getOrder() const { return _order; }
    bool isGroup() const { return _isGroup; }
    bool isEnabled() const { return _isEnabled; }
    bool isChecked() const { return _isChecked; }
    const std::string& getShortcut() const { return _shortcut; }

protected:
    PlayerMenuItem(const std::string& menuId, const std::string& title) : _menuId(menuId), _title(title) {}

    std::string _menuId;
    std::string _title;
    int _order = 0;
    bool _isGroup = false; // true once the item has its own submenu
    bool _isEnabled = true;
    bool _isChecked = false;
    std::string _shortcut;
};

class PlayerMenuServiceProtocol : public PlayerServiceProtocol {
public:
    // Order 9999 under the top level.
    virtual PlayerMenuItem* addItem(const std::string& menuId, const std::string& title) = 0;
    // Under the parent, or the top level when the parent id is empty or unknown; the order is
    // the position among the siblings (clamped). Null when the id or title is empty or the id is
    // taken.
    virtual PlayerMenuItem* addItem(const std::string& menuId, const std::string& title, const std::string& parentId,
                                    int order) = 0;
    virtual PlayerMenuItem* getItem(const std::string& menuId) = 0;
    // The item with its whole subtree.
    virtual bool removeItem(const std::string& menuId) = 0;
    // Greys (or restores) the top-level items.
    virtual void setMenuBarEnabled(bool enabled) = 0;
};

} // namespace player
