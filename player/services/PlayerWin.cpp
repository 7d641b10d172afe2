#include "player/services/PlayerWin.h"

#include "engine/base/Macros.h"

namespace player {

PlayerWin* PlayerWin::create(GLFWwindow* window) {
    if (PlayerProtocol::getInstance()) {
        CCASSERT(false, "CAN NOT CREATE MORE PLAYER INSTANCE");
        return nullptr;
    }
    return new PlayerWin(window);
}

} // namespace player
