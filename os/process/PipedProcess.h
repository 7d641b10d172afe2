#pragma once

// A child program whose standard output and standard error go into one pipe that the parent
// reads without ever waiting (child processes with pipes on Windows). Started from an argument
// vector, never through a shell. The parent polls it: what the pipe holds, and whether the child
// has ended. Main thread only.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zant {
namespace os {

class PipedProcess {
public:
    enum class StartResult { Started, PipeFailed, SpawnFailed };

    PipedProcess() = default;
    // A child still running is killed and reaped.
    ~PipedProcess();
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;

    // argv[0] is looked up in PATH when it holds no '/'. The child's input is a pipe that is
    // never written to; it inherits the environment and the current folder.
    StartResult start(const std::vector<std::string>& argv);
    bool isRunning() const { return _pid > 0; }

    // Hands what the pipe holds now to `sink`, in reads of at most chunkSize bytes, until the
    // pipe is empty or maxReads reads were made.
    void readAvailable(size_t chunkSize, size_t maxReads, const std::function<void(const char*, size_t)>& sink);
    // True once the child has ended, with its exit code (128 + the signal when a signal ended
    // it, the error number when its end cannot be read).
    bool hasEnded(int& exitCode);
    // Ends the child at once (and reaps it).
    void kill();
    // Closes the pipes; the child, if any, is left alone.
    void closePipes();

private:
    pid_t _pid = -1;
    int _output = -1; // read end of the child's output
    int _input = -1;  // write end of the child's input
};

} // namespace os
} // namespace zant
