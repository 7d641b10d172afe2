/*
 * Runs a child program through posix_spawnp with its standard input from one pipe and its output
 * into another, which the parent polls. readAvailable drains the non-blocking read end, hasEnded
 * reaps without waiting, and kill ends and reaps at once. A _pid above zero marks a child not yet
 * reaped; start sets it only on success. The destructor kills the child before closing the pipes.
 */
#include "os/process/PipedProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zant {
namespace os {

namespace {

void closeDescriptor(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int exitCodeOf(int status) {
    // For example, a child ended by SIGKILL (9) gives 137, and a normal exit gives its own status.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

PipedProcess::~PipedProcess() {
    kill();
    closePipes();
}

// Both pipes are close-on-exec; the child gets its ends through dup2, which clears the flag.
PipedProcess::StartResult PipedProcess::start(const std::vector<std::string>& argv) {
    int output[2] = {-1, -1};
    int input[2] = {-1, -1};
    if (argv.empty() || pipe2(output, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0) {
        for (int& fd : output)
            closeDescriptor(fd);
        return StartResult::PipeFailed;
    }
    // The parent never waits on its end of the output.
    fcntl(output[0], F_SETFL, O_NONBLOCK);

    std::vector<char*> words;
    for (const std::string& word : argv)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Standard output and standard error share one write end, so their texts interleave in one
    // stream.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends stay with the child only.
    closeDescriptor(output[1]);
    closeDescriptor(input[0]);
    _output = output[0];
    _input = input[1];
    // The parent's ends were already stored, so closePipes releases them on failure.
    if (result != 0) {
        closePipes();
        return StartResult::SpawnFailed;
    }
    _pid = pid;
    return StartResult::Started;
}

void PipedProcess::readAvailable(size_t chunkSize, size_t maxReads,
                                 const std::function<void(const char*, size_t)>& sink) {
    std::vector<char> chunk(chunkSize);
    for (size_t reads = 0; _output >= 0 && reads < maxReads; ++reads) {
        const ssize_t got = ::read(_output, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        // Zero, when the child has closed its output, or EAGAIN, when the non-blocking pipe is
        // empty, ends this call.
        if (got <= 0)
            return;
        sink(chunk.data(), size_t(got));
    }
}

bool PipedProcess::hasEnded(int& exitCode) {
    if (_pid <= 0)
        return true;
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = waitpid(_pid, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0)
        return false;
    // The child is reaped at most once: _pid is cleared, so later calls return true without
    // touching exitCode.
    exitCode = reaped < 0 ? errno : exitCodeOf(status);
    _pid = -1;
    return true;
}

void PipedProcess::kill() {
    if (_pid <= 0)
        return;
    ::kill(_pid, SIGKILL);
    // The wait blocks without WNOHANG. SIGKILL cannot be caught, so it returns once the child is
    // gone.
    while (waitpid(_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    _pid = -1;
}

void PipedProcess::closePipes() {
    closeDescriptor(_output);
    closeDescriptor(_input);
}

} // namespace os
} // namespace zant
