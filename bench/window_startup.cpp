// A windowed start: the real zant-client on a game of one label, in a 540 x 960 window, from exec to
// its exit after the second frame, against a bare GLFW program that opens the same window, clears
// it and shows it twice (bare_window.c). Both run in turn, round after round, on the X server of
// DISPLAY (run it under xvfb-run), so both meet the same server and GL driver. Prints the medians,
// the median of the rounds' ratios and the program's peak memory.
//
//   bench_window_startup [rounds]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StartBench.h"

using bench::median;
using bench::Start;
using bench::timeRun;

namespace {

const char* const kClient = ZANT_CLIENT_PATH;
const char* const kBareWindow = ZANT_BARE_WINDOW_PATH;
const double kTargetRatio = 1.1;
const int kWarmUpRounds = 2;

const char* const kOneLabelGame = R"(
local scene = cc.Scene:create()
local label = cc.Label:createWithSystemFont("Hello", "sans-serif", 48)
label:setPosition(270, 480)
scene:addChild(label)
cc.Director:getInstance():runWithScene(scene)
)";

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no DISPLAY; run under xvfb-run\n");
        return 1;
    }
    const std::string root = bench::makeGame(kOneLabelGame);
    if (root.empty()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    setenv("ZANT_HEADLESS", "0", 1);
    setenv("ZANT_EXIT_AFTER_FRAMES", "2", 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    const std::vector<std::string> client{kClient, "-workdir", root + "/game", "-resolution", "540x960"};
    const std::vector<std::string> bare{kBareWindow};

    std::vector<double> ratios, clientSeconds, bareSeconds;
    long peakKb = 0;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        const Start floor = timeRun(bare);
        const Start ours = timeRun(client);
        if (!floor.ok || !ours.ok) {
            std::fprintf(stderr, "%s did not run to its end\n", floor.ok ? kClient : kBareWindow);
            return 1;
        }
        if (round < kWarmUpRounds)
            continue;
        ratios.push_back(ours.seconds / floor.seconds);
        clientSeconds.push_back(ours.seconds);
        bareSeconds.push_back(floor.seconds);
        peakKb = std::max(peakKb, ours.peakKb);
    }
    std::printf("exec to exit after the second frame, 540x960 window, one-label game, %d rounds\n", rounds);
    std::printf("zant-client %.1f ms, bare GLFW window %.1f ms (medians)\n", median(clientSeconds) * 1000,
                median(bareSeconds) * 1000);
    std::printf("windowed start, zant-client / bare window: %.2fx (target <= %.2fx)\n", median(ratios), kTargetRatio);
    std::printf("peak memory of zant-client: %.1f MB\n", peakKb / 1024.0);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
