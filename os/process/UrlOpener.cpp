#include "os/process/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace zant {
namespace os {

namespace {

// The opener may stay a while (it hands off to a browser); waiting for it on its own thread
// keeps it from lingering as a zombie without blocking the game.
void collectInBackground(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

bool openWithDesktop(const std::string& address) {
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {&program[0], &argument[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener needs no input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int result = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return false;
    collectInBackground(child);
    return true;
}

} // namespace os
} // namespace zant
