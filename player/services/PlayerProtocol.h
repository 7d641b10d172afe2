#pragma once

// The one player per process: the platform services a desktop host offers its game (menus,
// message boxes, file dialogs, edit boxes, tasks). Main thread only.

#include "player/services/PlayerEditBoxServiceProtocol.h"
#include "player/services/PlayerFileDialogServiceProtocol.h"
#include "player/services/PlayerMenuServiceProtocol.h"
#include "player/services/PlayerMessageBoxServiceProtocol.h"
#include "player/services/PlayerTaskServiceProtocol.h"

#include <array>
#include <cstdint>

namespace player {

// Kept for the player's owner; nothing here reads it.
struct PlayerWindowSettings {
    std::array<int32_t, 3> values{};
};

class PlayerProtocol {
public:
    // Null until a player is made, and again once it is deleted.
    static PlayerProtocol* getInstance();
    static void purgeInstance();

    virtual ~PlayerProtocol();
    virtual PlayerFileDialogServiceProtocol* getFileDialogService() = 0;
    virtual PlayerMessageBoxServiceProtocol* getMessageBoxService() = 0;
    virtual PlayerMenuServiceProtocol* getMenuService() = 0;
    virtual PlayerEditBoxServiceProtocol* getEditBoxService() = 0;
    virtual PlayerTaskServiceProtocol* getTaskService() = 0;

    PlayerWindowSettings getPlayerSettings() const { return _settings; }
    void setPlayerSettings(const PlayerWindowSettings& settings) { _settings = settings; }

protected:
    // Becomes the single instance; callers make sure there is none yet.
    PlayerProtocol();

private:
    PlayerWindowSettings _settings;
};

} // namespace player
