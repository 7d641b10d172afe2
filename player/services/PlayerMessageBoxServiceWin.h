#pragma once

// Message boxes of the game's window, through the dialog backend (os/window/DialogBackend.h).

#include "player/services/PlayerMessageBoxServiceProtocol.h"

struct GLFWwindow;

namespace player {

class PlayerMessageBoxServiceWin : public PlayerMessageBoxServiceProtocol {
public:
    explicit PlayerMessageBoxServiceWin(GLFWwindow* window) : _window(window) {}

    // A box that cannot be shown (no display) answers OK.
    int showMessageBox(const std::string& title, const std::string& message, int buttons) override;

private:
    GLFWwindow* _window;
};

} // namespace player
