// One frame of studio timelines and armature movements at their worst (the longest timeline with
// the most key frames at a huge speed; frames naming absent nodes over a 2,000-node tree; the
// longest movement with the most frame events at a huge speed) against an ordinary frame of the
// same kind (one key frame or frame event a step), in one run. Prints each ratio.
#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureDataManager.h"
#include "engine/studio/CSLoader.h"

using namespace cocos2d;
using cocostudio::timeline::ActionTimeline;

namespace {

// Each iteration advances the played timeline or armature by one sixtieth of a second.
constexpr float kFrame = 1.0f / 60.0f;
// Duration in frames of the longest timelines and of the long armature movement.
constexpr int kLongest = 1000000;

// Joins piece(0) to piece(count - 1) with commas; a count of 0 gives an empty string.
std::string joined(int count, const std::function<std::string(int)>& piece) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + piece(i);
    return text;
}

std::string writeFile(const std::string& name, const std::string& contents) {
    // The folder is made once per run; if mkdtemp fails, the files go straight into /tmp.
    static const std::string folder = [] {
        char pattern[] = "/tmp/zant-bench-studio-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    const std::string path = folder + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, before the path is
    // returned and the loader reads it.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

// A timeline of `duration` frames with `count` key frames made by frame(i), run on a tree of
// `leaves` leaf nodes under the root, played looping.
ActionTimeline* playing(const std::string& name, int duration, int count, int leaves,
                        const std::function<std::string(int)>& frame, float speed) {
    // Every leaf has the same name, "leaf", so frames that name any other node find nothing.
    const std::string children = joined(leaves, [](int) { return std::string(R"({"class":"Node","name":"leaf"})"); });
    const std::string path =
        writeFile(name, R"({"format":"zant-scene","version":1,"root":{"class":"Node","children":[)" + children +
                            R"(]},"timeline":{"duration":)" + std::to_string(duration) + R"(,"frames":[)" +
                            joined(count, frame) + "]}}");
    Node* root = CSLoader::createNode(path);
    ActionTimeline* timeline = CSLoader::createTimeline(path);
    if (!root || !timeline)
        return nullptr;
    // Retained so the root, and the timeline it runs, outlive the clearing of an autorelease pool
    // while the static pointer is still used.
    root->retain(); // for the run
    root->runAction(timeline);
    timeline->setTimeSpeed(speed);
    // Event frames call this, so the cost of each event dispatch is inside the measured step;
    // DoNotOptimize keeps the empty call from being removed.
    timeline->setFrameEventCallFunc([](cocostudio::timeline::Frame* frame) { benchmark::DoNotOptimize(frame); });
    // Plays from frame 0 and loops, so a step at a huge speed may wrap the timeline.
    timeline->gotoFrameAndPlay(0, true);
    return timeline;
}

std::string eventFrame(int index) {
    return R"({"type":"event","frame":)" + std::to_string(index) + R"(,"event":"e"})";
}

void stepOnce(ActionTimeline* timeline) {
    timeline->step(kFrame);
}
void stepOnce(cocostudio::Armature* armature) {
    armature->update(kFrame);
}

// One frame of `played` per iteration.
template <class Played>
void stepEach(benchmark::State& state, Played* played) {
    // A null pointer means the file failed to load; the benchmark is skipped instead of stepping
    // it.
    if (!played) {
        state.SkipWithError("the file was not read");
        return;
    }
    for (auto _ : state)
        stepOnce(played);
}

void BM_TimelineOrdinary(benchmark::State& state) {
    // The baseline: a 600-frame timeline with an event frame on each frame, stepped at speed 1.
    static ActionTimeline* timeline = playing("ordinary.json", 600, 600, 20, eventFrame, 1.0f);
    stepEach(state, timeline);
}

// The longest timeline with the most key frames, each an event.
ActionTimeline* longest(const std::string& name, float speed) {
    // kLongest / 65536 is 15 in integer division, so the events fall on frames 0, 15, and so on up
    // to 983025, all inside the 1000000-frame duration.
    return playing(
        name, kLongest, 65536, 20, [](int i) { return eventFrame(i * (kLongest / 65536)); }, speed);
}

void BM_TimelineSpeedThousand(benchmark::State& state) {
    static ActionTimeline* timeline = longest("thousand.json", 1e3f);
    stepEach(state, timeline);
}

void BM_TimelineSpeedMillion(benchmark::State& state) {
    static ActionTimeline* timeline = longest("million.json", 1e6f);
    stepEach(state, timeline);
}

void BM_TimelineAbsentNodes(benchmark::State& state) {
    // With duration 2, i % 2 places 32768 frames on frame 0 and 32768 on frame 1; they name g0 to
    // g999, none of which is among the 2000 leaves named "leaf".
    static ActionTimeline* timeline = playing(
        "absent.json", 2, 65536, 2000,
        [](int i) {
            return R"({"type":"visible","frame":)" + std::to_string(i % 2) + R"(,"node":"g)" +
                   std::to_string(i % 1000) + R"(","visible":true})";
        },
        1.0f);
    stepEach(state, timeline);
}

cocostudio::Armature* playingArmature(const std::string& name, int duration, int events, float speed) {
    // gap is the spacing between frame events: 600 / 600 = 1 for the ordinary movement, while
    // 1000000 / 4096 = 244 for the huge one, putting the last event on frame 4095 * 244 = 999180.
    const int gap = duration / events;
    const std::string path =
        writeFile(name + ".json", R"({"format":"zant-armature","version":1,"armatures":[{"name":")" + name +
                                      R"(","bones":["arm"],"movements":[{"name":"run","loop":true,"duration":)" +
                                      std::to_string(duration) + R"(,"frameEvents":[)" +
                                      joined(events,
                                             [gap](int i) {
                                                 return R"({"bone":"arm","frame":)" + std::to_string(i * gap) +
                                                        R"(,"event":"e"})";
                                             }) +
                                      "]}]}]}");
    // A file that fails to load gives null, which stepEach reports as a skip.
    if (!cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(path))
        return nullptr;
    auto* armature = cocostudio::Armature::create(name);
    armature->retain(); // for the run
    // Each frame event reaches this callback, so dispatching events is part of the timed update.
    armature->getAnimation()->setFrameEventCallFunc(
        [](cocostudio::Bone* bone, const std::string&, int, int) { benchmark::DoNotOptimize(bone); });
    armature->getAnimation()->setSpeedScale(speed);
    armature->getAnimation()->play("run");
    return armature;
}

void BM_ArmatureOrdinary(benchmark::State& state) {
    static cocostudio::Armature* armature = playingArmature("ordinary", 600, 600, 1.0f);
    stepEach(state, armature);
}

void BM_ArmatureHugeSpeed(benchmark::State& state) {
    // The long movement with 4096 events at speed 10000000, measured against BM_ArmatureOrdinary.
    static cocostudio::Armature* armature = playingArmature("huge", kLongest, 4096, 1e7f);
    stepEach(state, armature);
}

BENCHMARK(BM_TimelineOrdinary);
BENCHMARK(BM_TimelineSpeedThousand);
BENCHMARK(BM_TimelineSpeedMillion);
BENCHMARK(BM_TimelineAbsentNodes);
BENCHMARK(BM_ArmatureOrdinary);
BENCHMARK(BM_ArmatureHugeSpeed);

// Flags that come first, so the caller's own flags win.
const char* const kDefaultFlags[] = {
    "--benchmark_repetitions=5",
    "--benchmark_min_time=0.05",
    "--benchmark_report_aggregates_only=true",
};

// Prints only when both benchmarks have a time; timeOf answers 0 for one that was filtered out or
// not run. Times are in nanoseconds, the default unit, so 800 ns against 200 ns prints 4.0x.
void printRatio(const bench::RatioReporter& reporter, const char* what, const char* name, const char* baseline) {
    const double measured = reporter.timeOf(name);
    const double base = reporter.timeOf(baseline);
    if (measured > 0 && base > 0)
        std::printf("%s: %.0f ns a frame, %.1fx an ordinary frame\n", what, measured, measured / base);
    else
        std::printf("%s: not measured\n", what);
}

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    // The defaults go before the command line's flags, so flags given by the caller win.
    bench::runWithDefaults(argc, argv, kDefaultFlags, reporter);
    printRatio(reporter, "timeline, 65536 key frames at speed 1000", "BM_TimelineSpeedThousand", "BM_TimelineOrdinary");
    printRatio(reporter, "timeline, 65536 key frames at speed 1000000", "BM_TimelineSpeedMillion",
               "BM_TimelineOrdinary");
    printRatio(reporter, "timeline, 32768 frames a step naming absent nodes among 2000", "BM_TimelineAbsentNodes",
               "BM_TimelineOrdinary");
    printRatio(reporter, "armature, 4096 frame events at speed 10000000", "BM_ArmatureHugeSpeed",
               "BM_ArmatureOrdinary");
    // Runs after every benchmark, so objects autoreleased while loading and stepping are freed
    // only at the end.
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
