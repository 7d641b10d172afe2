#pragma once

// Named external programs the player runs: hidden with their output collected, or visibly in a
// terminal. When a hidden task ends, an engine custom event named after the task is sent.

#include "engine/base/Ref.h"
#include "player/services/PlayerServiceProtocol.h"

#include <string>

namespace player {

class PlayerTask : public cocos2d::Ref {
public:
    static const int STATE_IDLE = 0;
    static const int STATE_RUNNING = 1;
    static const int STATE_COMPLETED = 2;

    // Only an idle task runs; false when it cannot start (it is completed then).
    virtual bool run() = 0;
    virtual void stop() = 0;
    // In a terminal window of its own; the task's state and output stay as they are.
    virtual void runInConsole() = 0;

    const std::string& getName() const { return _name; }
    const std::string& getExecutePath() const { return _executePath; }
    const std::string& getCommandLineArguments() const { return _commandLineArguments; }
    const std::string& getOutput() const { return _output; }
    float getLifetime() const { return _lifetime; }
    int getState() const { return _state; }
    int getResultCode() const { return _resultCode; }
    bool isIdle() const { return _state == STATE_IDLE; }
    bool isRunning() const { return _state == STATE_RUNNING; }
    bool isCompleted() const { return _state == STATE_COMPLETED; }

protected:
    PlayerTask(const std::string& name, const std::string& executePath, const std::string& commandLineArguments)
        : _name(name), _executePath(executePath), _commandLineArguments(commandLineArguments) {}

    std::string _name;
    std::string _executePath;
    std::string _commandLineArguments;
    std::string _output;
    float _lifetime = 0.0f; // seconds of polling so far
    int _state = STATE_IDLE;
    int _resultCode = 0;
};

class PlayerTaskServiceProtocol : public PlayerServiceProtocol {
public:
    // An idle task under the name; a name already in use is a caller error (null).
    virtual PlayerTask* createTask(const std::string& name, const std::string& executePath,
                                   const std::string& commandLineArguments) = 0;
    virtual PlayerTask* getTask(const std::string& name) = 0;
    // A task not completed is stopped first.
    virtual void removeTask(const std::string& name) = 0;
};

} // namespace player
