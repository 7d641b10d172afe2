#pragma once

// The one player per process, bound to the game window (null when headless). Only the menu
// service is built so far.

#include "player/services/PlayerMenuServiceWin.h"

namespace player {

class PlayerProtocol {
public:
    static PlayerProtocol* getInstance();
    static void purgeInstance();
    virtual ~PlayerProtocol();
    virtual PlayerMenuServiceWin* getMenuService() = 0;

protected:
    PlayerProtocol();
};

} // namespace player
