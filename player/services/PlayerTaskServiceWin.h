#pragma once

// The player's tasks by name (see PlayerTaskWin.h).

#include "engine/base/data/Map.h"
#include "player/services/PlayerTaskServiceProtocol.h"
#include "player/services/PlayerTaskWin.h"

struct GLFWwindow;

namespace player {

class PlayerTaskServiceWin : public PlayerTaskServiceProtocol {
public:
    // The window is the owner the other player services take; tasks run without one.
    explicit PlayerTaskServiceWin(GLFWwindow*) {}
    // Every task is stopped (and reports its end).
    ~PlayerTaskServiceWin() override;

    PlayerTask* createTask(const std::string& name, const std::string& executePath,
                           const std::string& commandLineArguments) override;
    PlayerTask* getTask(const std::string& name) override;
    void removeTask(const std::string& name) override;

private:
    cocos2d::Map<std::string, PlayerTaskWin*> _tasks;
};

} // namespace player
