/*
 * Both public functions build a null-terminated argument vector, start the program with
 * posix_spawn or posix_spawnp, and hand the child to a detached thread that waits for it.
 */
#include "os/process/SpawnProgram.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace zant {
namespace os {

namespace {

bool spawnAndCollect(const std::string& path, const std::vector<std::string>& argv, bool searchPath) {
    std::vector<char*> words;
    // The pointers refer to argv's own strings, which stay alive until the spawn call returns.
    words.reserve(argv.size() + 1);
    for (const std::string& word : argv)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);

    pid_t pid = 0;
    const int result = searchPath ? posix_spawnp(&pid, path.c_str(), nullptr, nullptr, words.data(), environ)
                                  : posix_spawn(&pid, path.c_str(), nullptr, nullptr, words.data(), environ);
    // A nonzero result is an error number, and the caller gets false.
    if (result != 0)
        return false;
    // Nobody waits for the program; this thread only collects its exit status.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace

bool spawnDetached(const std::string& path, const std::vector<std::string>& argv) {
    return spawnAndCollect(path, argv, false);
}

bool spawnDetachedFromPath(const std::vector<std::string>& argv) {
    // An empty vector has no program name and is refused before any spawn.
    return !argv.empty() && spawnAndCollect(argv.front(), argv, true);
}

} // namespace os
} // namespace zant
