#pragma once

#include "player/services/PlayerServiceProtocol.h"

#include <string>

namespace player {

class PlayerMessageBoxServiceProtocol : public PlayerServiceProtocol {
public:
    // The buttons a box shows; any other value shows OK alone.
    static const int BUTTONS_OK = 0;
    static const int BUTTONS_OK_CANCEL = 1;
    static const int BUTTONS_YES_NO = 2;
    static const int BUTTONS_YES_NO_CANCEL = 3;

    // The button the user chose.
    static const int BUTTON_OK = 0;
    static const int BUTTON_CANCEL = 1;
    static const int BUTTON_YES = 2;
    static const int BUTTON_NO = 3;

    // A modal box of the game's window; returns when the user has answered.
    virtual int showMessageBox(const std::string& title, const std::string& message, int buttons) = 0;
};

} // namespace player
