// A new user's start: the real zant-client, headless, on a game whose src/main.lua is empty, to
// the end of its first frame, against the bare Lua interpreter (`lua5.1 -e ''`), the two started
// in turn round after round. Prints the median of the rounds' time ratios and the program's peak
// memory (the largest resident size of any round); also the ratio of the processor time both
// took (all threads, user and system), which a machine busy with other work disturbs less.
//
//   bench_startup [rounds]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kClient = ZANT_CLIENT_PATH;
const double kTargetRatio = 5.0;
const long kTargetPeakKb = 30 * 1024;
const int kWarmUpRounds = 2;

struct Start {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0; // user and system, all threads
    long peakKb = 0;       // largest resident set
};

double seconds(const timeval& time) {
    return time.tv_sec + time.tv_usec / 1e6;
}

// One run of argv to its end, its output thrown away.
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
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return start;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return start;
    start.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    start.peakKb = usage.ru_maxrss;
    start.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    start.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return start;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// An empty game and a data folder of its own, under a fresh temporary folder.
std::string makeEmptyGame() {
    char pattern[] = "/tmp/zant-bench-startup-XXXXXX";
    if (!mkdtemp(pattern))
        return std::string();
    const std::string root = pattern;
    mkdir((root + "/game").c_str(), 0700);
    mkdir((root + "/game/src").c_str(), 0700);
    if (std::FILE* main = std::fopen((root + "/game/src/main.lua").c_str(), "w"))
        std::fclose(main);
    return root;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::string root = makeEmptyGame();
    if (root.empty()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    setenv("ZANT_HEADLESS", "1", 1);
    setenv("ZANT_EXIT_AFTER_FRAMES", "1", 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    const std::vector<std::string> client{kClient, "-workdir", root + "/game"};
    const std::vector<std::string> lua{"lua5.1", "-e", ""};

    std::vector<double> ratios, cpuRatios, clientSeconds, luaSeconds;
    long peakKb = 0;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        const Start bare = timeRun(lua);
        const Start ours = timeRun(client);
        if (!bare.ok || !ours.ok) {
            std::fprintf(stderr, "%s did not run to its end\n", bare.ok ? kClient : "lua5.1 -e ''");
            return 1;
        }
        if (round < kWarmUpRounds)
            continue;
        ratios.push_back(ours.seconds / bare.seconds);
        if (bare.cpuSeconds > 0)
            cpuRatios.push_back(ours.cpuSeconds / bare.cpuSeconds);
        clientSeconds.push_back(ours.seconds);
        luaSeconds.push_back(bare.seconds);
        peakKb = std::max(peakKb, ours.peakKb);
    }
    const double ratio = median(ratios);
    std::printf("start to the end of the first frame, headless, empty game, %d rounds\n", rounds);
    std::printf("zant-client %.1f ms, lua5.1 -e '' %.1f ms (medians)\n", median(clientSeconds) * 1000,
                median(luaSeconds) * 1000);
    std::printf("start, zant-client / lua5.1 -e '': %.2fx (target <= %.2fx)\n", ratio, kTargetRatio);
    if (!cpuRatios.empty())
        std::printf("processor time, zant-client / lua5.1 -e '': %.2fx\n", median(cpuRatios));
    std::printf("peak memory of zant-client: %.1f MB (target < %.1f MB)\n", peakKb / 1024.0, kTargetPeakKb / 1024.0);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
