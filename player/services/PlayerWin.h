#pragma once

// The player of the game window.

#include "player/services/PlayerProtocol.h"

struct GLFWwindow;

namespace player {

class PlayerWin : public PlayerProtocol {
public:
    // Null (after an assertion) when a player exists already.
    static PlayerWin* create(GLFWwindow* window);
    PlayerMenuServiceWin* getMenuService() override { return &_menus; }
    GLFWwindow* getWindow() const { return _window; }

private:
    explicit PlayerWin(GLFWwindow* window) : _window(window) {}

    GLFWwindow* _window;
    PlayerMenuServiceWin _menus;
};

} // namespace player
