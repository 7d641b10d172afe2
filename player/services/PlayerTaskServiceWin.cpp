/*
 * Keeps the player's tasks in a map keyed by name. Creation rejects a taken name, and removal or
 * service destruction stops tasks before they leave the map.
 */
#include "player/services/PlayerTaskServiceWin.h"

#include "engine/base/Macros.h"

namespace player {

PlayerTaskServiceWin::~PlayerTaskServiceWin() {
    // A copy: an end event's listener may change the tasks.
    const cocos2d::Map<std::string, PlayerTaskWin*> tasks = _tasks;
    for (const auto& entry : tasks)
        entry.second->stop();
}

PlayerTask* PlayerTaskServiceWin::createTask(const std::string& name, const std::string& executePath,
                                             const std::string& commandLineArguments) {
    // A duplicate name asserts, then returns null and leaves the existing task as it is.
    if (_tasks.find(name) != _tasks.end()) {
        CCASSERT(false, "Task already exists.");
        return nullptr;
    }
    PlayerTaskWin* task = PlayerTaskWin::create(name, executePath, commandLineArguments);
    _tasks.insert(name, task);
    return task;
}

PlayerTask* PlayerTaskServiceWin::getTask(const std::string& name) {
    const auto found = _tasks.find(name);
    return found == _tasks.end() ? nullptr : found->second;
}

void PlayerTaskServiceWin::removeTask(const std::string& name) {
    const auto found = _tasks.find(name);
    if (found == _tasks.end())
        return;
    // A completed task is not stopped again, so it sends no second end event before erase drops
    // it.
    if (!found->second->isCompleted())
        found->second->stop();
    _tasks.erase(name);
}

} // namespace player
