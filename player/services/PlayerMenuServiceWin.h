#pragma once

// The window's menu items by command id. Only adding and finding are built so far.

#include "engine/base/Ref.h"

#include <map>
#include <string>

namespace player {

// A menu item the window's menu commands are mapped to. Only what the shell reads.
class PlayerMenuItem : public cocos2d::Ref {
public:
    PlayerMenuItem(const std::string& menuId, const std::string& title, int commandId);

    const std::string& getMenuId() const { return _menuId; }
    const std::string& getTitle() const { return _title; }
    bool isChecked() const { return _checked; }
    void setChecked(bool checked) { _checked = checked; }
    int getCommandId() const { return _commandId; }

private:
    std::string _menuId;
    std::string _title;
    bool _checked = false;
    int _commandId;
};

// Command ids count from 4097 up.
class PlayerMenuServiceWin {
public:
    ~PlayerMenuServiceWin();
    // Null when the id or the title is empty or the id is taken.
    PlayerMenuItem* addItem(const std::string& menuId, const std::string& title);
    PlayerMenuItem* findItemByCommandId(int commandId) const;

private:
    std::map<int, PlayerMenuItem*> _byCommand;
};

} // namespace player
