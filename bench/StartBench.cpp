/*
 * Spawns a program with its output sent to /dev/null and reports its wall time, peak resident size
 * and processor time, takes the median of a sample, and lays out a one-script game in a fresh
 * temporary folder. timeRun reads the clock just before posix_spawnp, so the cost of spawning
 * counts toward the time. When spawning or waiting fails it returns a Start with ok false and
 * every figure zero. makeGame answers the folder root, leaving the caller to add beside the game
 * whatever it needs and to remove the folder afterwards.
 */
#include "StartBench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

// Passed to posix_spawnp so the child sees variables the caller set with setenv before the run.
extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Example: 1 second and 250000 microseconds gives 1.25.
double seconds(const timeval& time) {
    return time.tv_sec + time.tv_usec / 1e6;
}

} // namespace

Start timeRun(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Start start;
    const Clock::time_point begin = Clock::now();
    pid_t pid = -1;
    // posix_spawnp looks up args[0] on PATH, so a bare name such as lua5.1 works; it returns an
    // error number instead of setting errno.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return start;
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills usage with that child's resources alone; on Linux ru_maxrss
    // is in kilobytes.
    if (wait4(pid, &status, 0, &usage) != pid)
        return start;
    start.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    start.peakKb = usage.ru_maxrss;
    start.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // A child ended by a signal fails WIFEXITED and so counts as not ok, even though its figures
    // were recorded.
    start.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return start;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // For an odd count it takes the middle value, so {1, 3, 4} gives 3; for an even count it
    // averages the two middle values, so {1, 3, 4, 9} gives 3.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string makeGame(const std::string& mainScript) {
    // mkdtemp rewrites the six X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/zant-bench-start-XXXXXX";
    if (!mkdtemp(pattern))
        return std::string();
    const std::string root = pattern;
    mkdir((root + "/game").c_str(), 0700);
    mkdir((root + "/game/src").c_str(), 0700);
    std::FILE* main = std::fopen((root + "/game/src/main.lua").c_str(), "w");
    if (!main)
        return std::string();
    const bool written = std::fwrite(mainScript.data(), 1, mainScript.size(), main) == mainScript.size();
    // Succeeds only when every byte was written and fclose, which flushes the buffer, also
    // succeeded.
    return std::fclose(main) == 0 && written ? root : std::string();
}

} // namespace bench
