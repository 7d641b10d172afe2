#pragma once

// A task as a child process (os/process/PipedProcess.h): the executable with the arguments cut into
// words (os/process/CommandLineWords.h), its standard output and error collected through a pipe that is
// polled once per frame by the engine's scheduler. The first 16 KiB (and the rest of the read
// that passes them) are kept; later output is read and dropped, so a chatty child never blocks.

#include "os/process/PipedProcess.h"
#include "player/services/PlayerTaskServiceProtocol.h"

namespace player {

class PlayerTaskWin : public PlayerTask {
public:
    // Idle and autoreleased.
    static PlayerTaskWin* create(const std::string& name, const std::string& executePath,
                                 const std::string& commandLineArguments);
    // A child still running goes with the task, without an end event.
    ~PlayerTaskWin() override;

    bool run() override;
    void stop() override;
    // x-terminal-emulator -e with the executable and the words of the arguments.
    void runInConsole() override;
    // The frame's poll.
    virtual void update(float dt);

private:
    using PlayerTask::PlayerTask;

    void collectOutput();
    void end();

    zant::os::PipedProcess _process;
};

} // namespace player
