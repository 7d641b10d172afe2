/*
 * Drives TlsWarmupWait with a fake clock and stepped frames, the way a request defers itself while
 * the TLS warm-up runs. request asks waitTlsWarmup first; when that answers true, the wait has
 * scheduled a per-frame entry that later calls request again, and that call goes out. The tests
 * show the request leaving at once when the warm-up is not running, on the first frame after it
 * ends, or once 1500 ms have passed, and that a second request while waiting adds no entry.
 */
#include "client/boot/TlsWarmupWait.h"

#include "client/boot/TlsWarmup.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A controller stand-in: its request asks the wait first, as the gateway request does.
class WaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::FrameStepper::resetDirector();
        zant::getTlsWarmupState().store(zant::kTlsWarmupRunning);
    }
    void TearDown() override { zant::getTlsWarmupState().store(zant::kTlsWarmupIdle); }

    void request() {
        // A true answer means deferred: the callback runs request again later, and that call must
        // pass through, so sent counts each request once.
        if (wait.waitTlsWarmup(this, [this] { request(); }))
            return;
        ++sent;
    }
    // One frame at the given fake time.
    void frameAt(long ms) {
        // The wait reads its time through the lambda over now, so the frame sees this moment.
        now = start + milliseconds(ms);
        testkit::FrameStepper().step();
    }
    bool entryScheduled() {
        return cocos2d::Director::getInstance()->getScheduler()->isScheduled(zant::TlsWarmupWait::kEntryKey, this);
    }

    Clock::time_point start = Clock::now();
    Clock::time_point now = start;
    zant::TlsWarmupWait wait{[this] { return now; }};
    int sent = 0;
    testkit::LogCapture log;
};

TEST_F(WaitTest, NotRunningSendsAtOnceWithoutAnEntry) {
    zant::getTlsWarmupState().store(zant::kTlsWarmupIdle);
    request();
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(entryScheduled());
    zant::getTlsWarmupState().store(zant::kTlsWarmupDone);
    request();
    EXPECT_EQ(sent, 2);
}

TEST_F(WaitTest, SendsOnTheFirstFrameAfterTheWarmupEnds) {
    request();
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(entryScheduled());
    frameAt(100);
    frameAt(299);
    EXPECT_EQ(sent, 0);
    zant::getTlsWarmupState().store(zant::kTlsWarmupDone);
    frameAt(300);
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(entryScheduled());
    EXPECT_TRUE(log.contains("[ZANT] GET gateway sau khi cho lam nong TLS 300 ms (lam nong da xong)"));
    frameAt(400);
    EXPECT_EQ(sent, 1);
}

TEST_F(WaitTest, GivesUpAtFifteenHundredMilliseconds) {
    request();
    // 1499 ms still waits and 1500 ms sends, so the limit takes effect at exactly 1500.
    frameAt(1499);
    EXPECT_EQ(sent, 0);
    frameAt(1500);
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(
        log.contains("[ZANT] GET gateway sau khi cho lam nong TLS 1500 ms (HET HAN, luong lam nong chua xong)"));
    // The clock started once per process: a later request with the warm-up still running goes out.
    request();
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(entryScheduled());
}

TEST_F(WaitTest, SecondRequestWhileWaitingSendsAndSchedulesNothing) {
    request();
    // The second request neither sends nor schedules; one frame after the warm-up ends sends once
    // and logs once.
    request();
    EXPECT_EQ(sent, 0);
    zant::getTlsWarmupState().store(zant::kTlsWarmupDone);
    frameAt(50);
    frameAt(60);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(log.count("[ZANT] GET gateway sau khi cho lam nong TLS"), 1u);
}

} // namespace
