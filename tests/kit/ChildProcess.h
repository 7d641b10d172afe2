#pragma once

// Programs that tests start (openssl, nginx): always from an argument vector, never through a
// shell, with their output in a file, and every wait bounded.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testkit {

// The full path of a program: name itself when it holds a '/', else the first match in PATH,
// /usr/sbin or /sbin. Empty when there is none.
std::string findProgram(const std::string& name);

class ChildProcess {
public:
    // Starts argv[0] (looked up with findProgram) with stdin from /dev/null and stdout and stderr
    // appended to outputFile. The child is sent SIGTERM if the thread that started it ends, so a
    // crashed test leaves nothing running. A passedFd of 0 or more is the child's descriptor 3 (a
    // pipe the program reports on). Throws std::runtime_error when it cannot start.
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile, int passedFd = -1);
    // Stops the child when still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return _pid; }
    bool isRunning();
    // True when the child has ended within the timeout.
    bool waitForExit(std::chrono::milliseconds timeout);
    // The exit code once ended; -1 when a signal ended it.
    int exitCode() const { return _exitCode; }
    // SIGTERM, then SIGKILL after the grace time; returns when the child is gone.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

private:
    bool reap(int flags);

    pid_t _pid = -1;
    bool _ended = false;
    int _exitCode = -1;
};

// Runs a program to its end; returns its exit code. Throws std::runtime_error when it cannot
// start or does not end within the timeout (it is killed then).
int runProgram(const std::vector<std::string>& argv, const std::string& outputFile,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

} // namespace testkit
