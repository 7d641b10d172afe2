// A new user's start: the real zant-client, headless, on a game whose src/main.lua is empty, to
// the end of its first frame, against the bare Lua interpreter (`lua5.1 -e ''`), the two started
// in turn round after round. Prints the median of the rounds' time ratios and the program's peak
// memory (the largest resident size of any round); also the ratio of the processor time both
// took (all threads, user and system), which a machine busy with other work disturbs less.
//
//   bench_startup [rounds]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StartBench.h"

using bench::makeGame;
using bench::median;
using bench::Start;
using bench::timeRun;

namespace {

const char* const kClient = ZANT_CLIENT_PATH;
// Linking the window, font and picture libraries normally (rather than opening them on first use)
// costs a headless start a few milliseconds of loading: the target allows for it.
const double kTargetRatio = 6.0;
const long kTargetPeakKb = 30 * 1024;
const int kWarmUpRounds = 2;

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::string root = makeGame("");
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
