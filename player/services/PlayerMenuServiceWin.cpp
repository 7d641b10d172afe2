#include "player/services/PlayerMenuServiceWin.h"

#include "engine/base/Log.h"

#include <cstdint>

namespace player {

namespace {

// Incremented before each use, so the first item gets 4097; wraps like a 16-bit value.
uint16_t lastCommandId = 4096;

} // namespace

PlayerMenuItem::PlayerMenuItem(const std::string& menuId, const std::string& title, int commandId)
    : _menuId(menuId), _title(title), _commandId(commandId) {}

PlayerMenuServiceWin::~PlayerMenuServiceWin() {
    for (auto& entry : _byCommand)
        entry.second->release();
}

PlayerMenuItem* PlayerMenuServiceWin::addItem(const std::string& menuId, const std::string& title) {
    if (menuId.empty() || title.empty()) {
        cocos2d::log("MenuServiceWin::addItem() - menuId and title must is non-empty");
        return nullptr;
    }
    for (const auto& entry : _byCommand) {
        if (entry.second->getMenuId() == menuId) {
            cocos2d::log("MenuServiceWin::addItem() - menu id (%s) is exists", menuId.c_str());
            return nullptr;
        }
    }
    const int commandId = ++lastCommandId;
    auto* item = new PlayerMenuItem(menuId, title, commandId);
    _byCommand[commandId] = item;
    return item;
}

PlayerMenuItem* PlayerMenuServiceWin::findItemByCommandId(int commandId) const {
    const auto found = _byCommand.find(commandId);
    return found == _byCommand.end() ? nullptr : found->second;
}

} // namespace player
