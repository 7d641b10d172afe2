#pragma once

// The player of the game's window, owning its five services.

#include "engine/base/Ref.h"
#include "player/services/PlayerEditBoxServiceWin.h"
#include "player/services/PlayerFileDialogServiceWin.h"
#include "player/services/PlayerMenuServiceWin.h"
#include "player/services/PlayerMessageBoxServiceWin.h"
#include "player/services/PlayerProtocol.h"
#include "player/services/PlayerTaskServiceWin.h"

#include <memory>

struct GLFWwindow;

namespace player {

class PlayerWin : public PlayerProtocol, public cocos2d::Ref {
public:
    // The player with its services bound to the window (null when headless). Null (after a
    // failed assertion) when a player exists already.
    static PlayerWin* create(GLFWwindow* window);
    ~PlayerWin() override;

    PlayerFileDialogServiceProtocol* getFileDialogService() override { return _fileDialogService.get(); }
    PlayerMessageBoxServiceProtocol* getMessageBoxService() override { return _messageBoxService.get(); }
    PlayerMenuServiceProtocol* getMenuService() override { return _menuService.get(); }
    PlayerEditBoxServiceProtocol* getEditBoxService() override { return _editBoxService.get(); }
    PlayerTaskServiceProtocol* getTaskService() override { return _taskService.get(); }

    GLFWwindow* getWindow() const { return _window; }

private:
    explicit PlayerWin(GLFWwindow* window) : _window(window) {}
    void initServices();

    std::unique_ptr<PlayerMenuServiceWin> _menuService;
    std::unique_ptr<PlayerMessageBoxServiceWin> _messageBoxService;
    std::unique_ptr<PlayerFileDialogServiceWin> _fileDialogService;
    std::unique_ptr<PlayerEditBoxServiceWin> _editBoxService;
    std::unique_ptr<PlayerTaskServiceWin> _taskService;
    GLFWwindow* _window;
};

} // namespace player
