/*
 * Steps a private Scheduler with fixed time steps and checks when each entry fires and with what
 * elapsed value. A table of timer cases compares each firing's step and elapsed value. Fixture
 * tests cover unscheduling from inside callbacks, the order of update entries against timers,
 * pausing, script-handler entries and their release, functions queued from other threads, bounded
 * catch-up, and time scale. Entries are keyed by a target address plus a name, or by an id for
 * script entries. Each test makes its Scheduler with new and ends with release.
 */
#include "engine/base/Scheduler.h"
#include "tests/engine/core_support.h"
#include "tests/kit/LogCapture.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

using cocos2d::CC_REPEAT_FOREVER;
using cocos2d::Scheduler;

namespace {

// One firing: the step during which it happened and the elapsed value passed to the callback.
// Exact float equality works because every value in the tables is a binary fraction.
struct Fire {
    int step;
    float elapsed;
    bool operator==(const Fire& o) const { return step == o.step && elapsed == o.elapsed; }
};

// Lets gtest print both vectors of fires readably when they differ.
std::ostream& operator<<(std::ostream& out, const Fire& f) {
    return out << "{step " << f.step << ", " << f.elapsed << "}";
}

// repeat counts firings after the first, so repeat 2 fires three times and then the entry is
// dropped (scheduledAtEnd false). With "remainder carries over" (0.375 interval, 0.25 steps), step
// 2 reaches 0.5 and fires, leaving 0.125; step 3 reaches 0.375 and fires, step 4 does not, and
// steps 5 and 6 repeat the pattern. The elapsed value is the interval, or the delay for the first
// firing after a delay.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    bool paused;
    float dt;
    int steps;
    int resumeBeforeStep; // 0: never resumed
    std::vector<Fire> expected;
    bool scheduledAtEnd;
};

// Time steps are powers of two so the sums are exact.
const TimerCase kTimerCases[] = {
    {"every step", 0.0f, CC_REPEAT_FOREVER, 0.0f, false, 0.25f, 3, 0, {{1, 0.25f}, {2, 0.25f}, {3, 0.25f}}, true},
    {"interval of two steps", 0.5f, CC_REPEAT_FOREVER, 0.0f, false, 0.25f, 5, 0, {{2, 0.5f}, {4, 0.5f}}, true},
    {"remainder carries over",
     0.375f,
     CC_REPEAT_FOREVER,
     0.0f,
     false,
     0.25f,
     6,
     0,
     {{2, 0.375f}, {3, 0.375f}, {5, 0.375f}, {6, 0.375f}},
     true},
    {"one long step catches up",
     0.125f,
     CC_REPEAT_FOREVER,
     0.0f,
     false,
     0.5f,
     1,
     0,
     {{1, 0.125f}, {1, 0.125f}, {1, 0.125f}, {1, 0.125f}},
     true},
    {"repeat 2 fires three times", 0.25f, 2, 0.0f, false, 0.25f, 6, 0, {{1, 0.25f}, {2, 0.25f}, {3, 0.25f}}, false},
    {"delay then interval", 0.25f, 1, 0.5f, false, 0.25f, 6, 0, {{2, 0.5f}, {3, 0.25f}}, false},
    {"once after a delay", 0.0f, 0, 0.5f, false, 0.25f, 6, 0, {{2, 0.5f}}, false},
    {"delay then every step",
     0.0f,
     CC_REPEAT_FOREVER,
     0.25f,
     false,
     0.25f,
     3,
     0,
     {{1, 0.25f}, {2, 0.25f}, {3, 0.25f}},
     true},
    {"paused until resumed", 0.0f, CC_REPEAT_FOREVER, 0.0f, true, 0.25f, 4, 3, {{3, 0.25f}, {4, 0.25f}}, true},
    {"paused forever", 0.0f, CC_REPEAT_FOREVER, 0.0f, true, 0.25f, 4, 0, {}, true},
};

class TimerTable : public ::testing::TestWithParam<TimerCase> {};

// step is captured by reference, so each recorded fire carries the step being updated. A resume
// happens before that step's update, so the step itself can fire.
TEST_P(TimerTable, FiresAtTheExpectedSteps) {
    const TimerCase& c = GetParam();
    auto* scheduler = new Scheduler();
    int target = 0;
    int step = 0;
    std::vector<Fire> fires;
    // Argument order: callback, target, interval, repeat, delay, paused, key.
    scheduler->schedule(
        [&](float elapsed) {
            fires.push_back({step, elapsed});
        },
        &target, c.interval, c.repeat, c.delay, c.paused, "timer");
    for (step = 1; step <= c.steps; ++step) {
        if (step == c.resumeBeforeStep)
            scheduler->resumeTarget(&target);
        scheduler->update(c.dt);
    }
    EXPECT_EQ(fires, c.expected);
    EXPECT_EQ(scheduler->isScheduled("timer", &target), c.scheduledAtEnd);
    scheduler->release();
}

// Turns case names into test names by replacing every non-alphanumeric character with an
// underscore, so "repeat 2 fires three times" becomes repeat_2_fires_three_times.
INSTANTIATE_TEST_SUITE_P(Scheduler, TimerTable, ::testing::ValuesIn(kTimerCases),
                         [](const ::testing::TestParamInfo<TimerCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

class SchedulerTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scheduler = new Scheduler();
    }
    void TearDown() override {
        scheduler->release();
        CoreTest::TearDown();
    }
    Scheduler* scheduler = nullptr;
};

// The unschedule happens on the second call, and the captured string is read after it in the same
// call, so the callback object has to outlive its own unscheduling.
TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallbackStopsIt) {
    int target = 0;
    int calls = 0;
    // A capture large enough that a freed callback would be noticed by the sanitizer.
    const std::string tag(256, 'x');
    scheduler->schedule(
        [&, tag](float) {
            ++calls;
            if (calls == 2)
                scheduler->unschedule("self", &target);
            EXPECT_EQ(tag.size(), 256u);
        },
        &target, 0.0f, false, "self");
    for (int i = 0; i < 5; ++i)
        scheduler->update(0.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(scheduler->isScheduled("self", &target));
}

// A 1.0 step holds eight 0.125 intervals, but unscheduling on the second call stops the rest of
// the catch-up inside the same update.
TEST_F(SchedulerTest, OneLongStepStopsCatchingUpOnceUnscheduled) {
    int target = 0;
    int calls = 0;
    scheduler->schedule(
        [&](float) {
            if (++calls == 2)
                scheduler->unschedule("t", &target);
        },
        &target, 0.125f, false, "t");
    scheduler->update(1.0f);
    EXPECT_EQ(calls, 2);
}

// a was scheduled first and removes b's entries while the step is running; b still never runs, not
// even in that first step.
TEST_F(SchedulerTest, UnscheduledLaterEntryDoesNotRunInTheSameStep) {
    int a = 0, b = 0;
    std::vector<std::string> calls;
    scheduler->schedule(
        [&](float) {
            calls.push_back("a");
            scheduler->unscheduleAllForTarget(&b);
        },
        &a, 0.0f, false, "a");
    scheduler->schedule([&](float) { calls.push_back("b"); }, &b, 0.0f, false, "b");
    scheduler->update(0.25f);
    scheduler->update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
}

// An entry added during an update waits for the next update; with the same target it does not run
// in the current one.
TEST_F(SchedulerTest, EntryScheduledDuringAStepStartsWithTheNext) {
    int target = 0;
    int inner = 0;
    scheduler->schedule([&](float) { scheduler->schedule([&](float) { ++inner; }, &target, 0.0f, false, "inner"); },
                        &target, 0.0f, false, "outer");
    scheduler->update(0.25f);
    EXPECT_EQ(inner, 0);
    scheduler->update(0.25f);
    EXPECT_EQ(inner, 1);
}

// The second call keeps the first callback but takes the 0.5 interval, so four 0.25 steps fire the
// first callback twice with 0.5 each, never run the second, and log a warning.
TEST_F(SchedulerTest, SchedulingAnExistingKeyOnlyChangesTheInterval) {
    testkit::LogCapture log;
    int target = 0;
    std::vector<float> first, second;
    scheduler->schedule([&](float e) { first.push_back(e); }, &target, 0.25f, false, "k");
    scheduler->schedule([&](float e) { second.push_back(e); }, &target, 0.5f, false, "k");
    for (int i = 0; i < 4; ++i)
        scheduler->update(0.25f);
    EXPECT_EQ(first, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(log.contains("already scheduled"));
}

struct Updatable {
    std::string name;
    std::vector<std::string>* calls;
    void update(float) { calls->push_back(name); }
};

// Update entries run in ascending priority, with ties in scheduling order, and all of them run
// before the timers, whatever order they were scheduled in.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderThenTimers) {
    std::vector<std::string> calls;
    Updatable p5{"p5", &calls}, m3{"m3", &calls}, zeroA{"0a", &calls}, zeroB{"0b", &calls};
    int timerTarget = 0;
    scheduler->schedule([&](float) { calls.push_back("timer"); }, &timerTarget, 0.0f, false, "t");
    scheduler->scheduleUpdate(&p5, 5, false);
    scheduler->scheduleUpdate(&zeroA, 0, false);
    scheduler->scheduleUpdate(&m3, -3, false);
    scheduler->scheduleUpdate(&zeroB, 0, false);
    scheduler->update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"m3", "0a", "0b", "p5", "timer"}));
}

TEST_F(SchedulerTest, UnscheduleUpdateFromInsideUpdate) {
    int calls = 0;
    int target = 0;
    scheduler->scheduleUpdateEntry(
        [&](float) {
            ++calls;
            scheduler->unscheduleUpdate(&target);
        },
        &target, 0, false);
    scheduler->update(0.25f);
    scheduler->update(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scheduler->isUpdateScheduled(&target));
}

// Pausing the target holds both its timer and its update entry, and resuming releases both.
TEST_F(SchedulerTest, PauseTargetHoldsTimersAndUpdatesAlike) {
    int target = 0;
    int timer = 0, update = 0;
    scheduler->schedule([&](float) { ++timer; }, &target, 0.0f, false, "t");
    scheduler->scheduleUpdateEntry([&](float) { ++update; }, &target, 0, false);
    scheduler->pauseTarget(&target);
    scheduler->update(0.25f);
    EXPECT_TRUE(scheduler->isTargetPaused(&target));
    EXPECT_EQ(timer + update, 0);
    scheduler->resumeTarget(&target);
    scheduler->update(0.25f);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(update, 1);
    scheduler->unscheduleAllForTarget(&target);
    scheduler->update(0.25f);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(update, 1);
    // A target without entries keeps no paused state (its address may be reused).
    EXPECT_FALSE(scheduler->isTargetPaused(&target));
}

// Handler 42, with interval 0.5 and steps of 0.25, sends two Schedule events with elapsed 0.5. The
// paused 43 sends none. Each handler is released once: 42 on its own unschedule, 43 by
// unscheduleAll.
TEST_F(SchedulerTest, ScriptEntriesSendScheduleEventsAndReleaseTheirHandler) {
    auto record = installScriptEngine();
    const unsigned int first = scheduler->scheduleScriptFunc(42, 0.5f, false);
    const unsigned int pausedEntry = scheduler->scheduleScriptFunc(43, 0.0f, true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, pausedEntry);
    for (int i = 0; i < 4; ++i)
        scheduler->update(0.25f);
    ASSERT_EQ(record->events.size(), 2u);
    for (const auto& call : record->events) {
        EXPECT_EQ(call.kind, cocos2d::ScriptEventKind::Schedule);
        EXPECT_EQ(call.handler, 42);
        EXPECT_EQ(call.elapsed, 0.5f);
    }
    scheduler->unscheduleScriptEntry(first);
    scheduler->update(1.0f);
    EXPECT_EQ(record->events.size(), 2u);
    EXPECT_EQ(record->releasedHandlers, std::vector<int>{42});
    scheduler->unscheduleAll();
    EXPECT_EQ(record->releasedHandlers, (std::vector<int>{42, 43}));
}

TEST_F(SchedulerTest, ScriptEntryUnscheduledFromItsOwnEventIsReleasedAfterIt) {
    auto record = std::make_shared<coretest::ScriptRecord>();
    unsigned int id = 0;
    // Wraps the fake engine so that, after each event is recorded, a hook runs inside the send.
    struct Unscheduler : coretest::FakeScriptEngine {
        using FakeScriptEngine::FakeScriptEngine;
        int sendScriptEvent(cocos2d::ScriptEvent* event) override {
            FakeScriptEngine::sendScriptEvent(event);
            onEvent();
            return 0;
        }
        std::function<void()> onEvent;
    };
    auto* engine = new Unscheduler(record);
    // The entry removes itself while its own event is being sent, so only one event is recorded
    // and handler 7 is released exactly once.
    engine->onEvent = [&] { scheduler->unscheduleScriptEntry(id); };
    cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(engine);
    id = scheduler->scheduleScriptFunc(7, 0.0f, false);
    scheduler->update(0.25f);
    scheduler->update(0.25f);
    EXPECT_EQ(record->events.size(), 1u);
    EXPECT_EQ(record->releasedHandlers, std::vector<int>{7});
}

// 8 threads each queue 500 functions, and each function increments its own slot, so every slot
// must end at exactly 1. The go flag holds the threads back so they all start queueing together,
// while this thread keeps updating.
TEST_F(SchedulerTest, FunctionsFromEightThreadsRunOnceEachOnTheMainThread) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> runs(kThreads * kPerThread, 0);
    std::atomic<int> offMain{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i) {
                scheduler->performFunctionInCocosThread([&, index = t * kPerThread + i] {
                    if (std::this_thread::get_id() != mainThread)
                        ++offMain;
                    ++runs[index];
                });
            }
        });
    }
    go = true;
    // Step while the workers are still queueing, then until everything ran.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int total = 0;
    do {
        scheduler->update(0.25f);
        total = 0;
        for (int r : runs)
            total += r;
    } while (total < kThreads * kPerThread && std::chrono::steady_clock::now() < deadline);
    for (auto& thread : threads)
        thread.join();
    scheduler->update(0.25f);
    EXPECT_EQ(offMain.load(), 0);
    for (int i = 0; i < kThreads * kPerThread; ++i)
        ASSERT_EQ(runs[i], 1) << "function " << i;
}

// A function queued by a queued function is not drained in the same update; it runs in the next
// one.
TEST_F(SchedulerTest, FunctionQueuedWhileDrainingRunsInTheNextStep) {
    std::vector<std::string> calls;
    scheduler->performFunctionInCocosThread([&] {
        calls.push_back("first");
        scheduler->performFunctionInCocosThread([&] { calls.push_back("second"); });
    });
    scheduler->update(0.25f);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    scheduler->update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// One Director frame, stepped through the fixture's frames, drains the Director's own scheduler
// queue.
TEST_F(SchedulerTest, DirectorFrameDrainsItsSchedulerQueue) {
    bool ran = false;
    director()->getScheduler()->performFunctionInCocosThread([&] { ran = true; });
    frames.step(1);
    EXPECT_TRUE(ran);
}

struct CatchUpCase {
    const char* name;
    float interval;
    float timeScale;
};

// Steps that hold far more intervals than one step may fire.
const CatchUpCase kCatchUpCases[] = {
    {"tiny interval", 1e-10f, 1.0f},
    {"huge time scale", 0.1f, 1e9f},
};

// Both cases make one 1/64 step hold about 1.56e8 intervals: 1/64 / 1e-10, or (1/64 * 1e9) / 0.1.
// Firings stop at MAX_FIRINGS_PER_STEP.
TEST_F(SchedulerTest, CatchingUpIsBoundedPerStepAndTheRestDropped) {
    const unsigned int most = Scheduler::MAX_FIRINGS_PER_STEP;
    for (const CatchUpCase& c : kCatchUpCases) {
        int target = 0;
        unsigned int calls = 0;
        scheduler->schedule(
            [&](float) {
                // Ends a step that would not end by itself: the count is wrong then, but the test ends.
                if (++calls == 20 * most)
                    scheduler->unschedule("t", &target);
            },
            &target, c.interval, false, "t");
        scheduler->setTimeScale(c.timeScale);
        scheduler->update(1.0f / 64);
        EXPECT_EQ(calls, most) << c.name;
        // Half an interval later nothing is due: the step's remainder was dropped.
        scheduler->setTimeScale(1.0f);
        scheduler->update(c.interval / 2);
        EXPECT_EQ(calls, most) << c.name;
        scheduler->unschedule("t", &target);
    }
}

// Infinite and NaN scales are refused with a log line, and the last accepted scale of 2 stays in
// place.
TEST_F(SchedulerTest, TimeScalesThatAreNotFiniteAreRefused) {
    testkit::LogCapture capture;
    scheduler->setTimeScale(2.0f);
    for (float scale : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()})
        scheduler->setTimeScale(scale);
    EXPECT_EQ(scheduler->getTimeScale(), 2.0f);
    EXPECT_TRUE(capture.contains("Scheduler: a time scale of inf is refused"));
}

// A time scale of 2 doubles the step: 0.25 reaches the callback as 0.5.
TEST_F(SchedulerTest, TimeScaleStretchesTheStep) {
    int target = 0;
    std::vector<float> seen;
    scheduler->setTimeScale(2.0f);
    scheduler->schedule([&](float e) { seen.push_back(e); }, &target, 0.0f, false, "t");
    scheduler->update(0.25f);
    EXPECT_EQ(seen, std::vector<float>{0.5f});
}

} // namespace
