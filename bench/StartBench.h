#pragma once

// What the start benchmarks share: a game in a temporary folder, and timed runs of a program.

#include <string>
#include <vector>

namespace bench {

struct Start {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0; // user and system, all threads
    long peakKb = 0;       // largest resident set
};

// One run of argv to its end, its output thrown away; ok when it exited with 0.
Start timeRun(const std::vector<std::string>& argv);

double median(std::vector<double> values);

// A game of the one script src/main.lua, under a fresh temporary folder: answers the folder, the
// game in its "game/", room for a data folder beside it; empty when no folder could be made.
std::string makeGame(const std::string& mainScript);

} // namespace bench
