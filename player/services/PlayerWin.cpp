/*
 * Builds the single player and its five window-bound services. create refuses a second player, and
 * the services are made only once the object exists.
 */
#include "player/services/PlayerWin.h"

#include "engine/base/Macros.h"

#include <new>

namespace player {

PlayerWin* PlayerWin::create(GLFWwindow* window) {
    if (PlayerProtocol::getInstance()) {
        CCASSERT(false, "CAN NOT CREATE MORE PLAYER INSTANCE");
        return nullptr;
    }
    auto* created = new (std::nothrow) PlayerWin(window);
    if (created)
        created->initServices();
    return created;
}

PlayerWin::~PlayerWin() {
    // The resets run in declaration order, the reverse of implicit member destruction. This makes
    // the task service go last, and its destructor stops the tasks and sends their end events.
    _menuService.reset();
    _messageBoxService.reset();
    _fileDialogService.reset();
    _editBoxService.reset();
    _taskService.reset();
}

void PlayerWin::initServices() {
    _menuService = std::make_unique<PlayerMenuServiceWin>(_window);
    _messageBoxService = std::make_unique<PlayerMessageBoxServiceWin>(_window);
    _fileDialogService = std::make_unique<PlayerFileDialogServiceWin>(_window);
    _editBoxService = std::make_unique<PlayerEditBoxServiceWin>(_window);
    _taskService = std::make_unique<PlayerTaskServiceWin>(_window);
}

} // namespace player
