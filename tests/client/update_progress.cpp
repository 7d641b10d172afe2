// The shown progress: the 99 % cap until everything is unpacked, a percent that never moves
// back, the smoothed speed with its first sample, and totals of zero; alone with a test clock and
// through the controller's reports onto the scene.
#include "tests/client/auto_update_support.h"

#include "client/update-scene/UpdateProgress.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"

#include <climits>
#include <cstdint>

using namespace autoupdatetest;
using zant::UpdateProgress;

namespace {

const int64_t MB = 1048576;

class ProgressTest : public ::testing::Test {
protected:
    FakeClock clock;
    UpdateProgress progress{clock.clock()};
};

TEST_F(ProgressTest, FirstSampleShowsNoSpeedAndTheSpeedMovesAfterHalfASecond) {
    progress.onDownload(10 * MB, 2 * MB);
    EXPECT_FLOAT_EQ(progress.speed(), 0.0f);
    EXPECT_EQ(progress.remainingSeconds(), 0);
    EXPECT_EQ(progress.statusText("UPDATING"), "UPDATING 10%  2/10 MB  0.0 MB/s  ~0:00");

    clock.advance(milliseconds(400));
    progress.onDownload(10 * MB, 3 * MB);
    EXPECT_FLOAT_EQ(progress.speed(), 0.0f);

    // 3 MB in the 0.6 s since the first sample.
    clock.advance(milliseconds(200));
    progress.onDownload(10 * MB, 5 * MB);
    EXPECT_NEAR(progress.speed(), 5.0f, 1e-4);
    EXPECT_EQ(progress.remainingSeconds(), 1);

    // 1 MB/s now, smoothed with the 5 MB/s before.
    clock.advance(milliseconds(1000));
    progress.onDownload(10 * MB, 6 * MB);
    EXPECT_NEAR(progress.speed(), 3.4f, 1e-4);
    EXPECT_EQ(progress.remainingSeconds(), 1);
    EXPECT_EQ(progress.statusText("UPDATING"), "UPDATING 30%  6/10 MB  3.4 MB/s  ~0:01");
}

TEST_F(ProgressTest, TimeLeftCountsMinutesAndSeconds) {
    progress.onDownload(200 * MB, 0);
    clock.advance(milliseconds(1000));
    progress.onDownload(200 * MB, 1 * MB);
    EXPECT_EQ(progress.remainingSeconds(), 199);
    EXPECT_EQ(progress.statusText("U"), "U 0%  1/200 MB  1.0 MB/s  ~3:19");
}

TEST_F(ProgressTest, ASlowOrStalledDownloadNeverDividesByZero) {
    progress.onDownload(10 * MB, 0);
    clock.advance(milliseconds(600));
    progress.onDownload(10 * MB, 0);
    EXPECT_FLOAT_EQ(progress.speed(), 0.0f);
    EXPECT_EQ(progress.remainingSeconds(), 0);
    // Less than 0.01 MB/s gives no time left either.
    clock.advance(milliseconds(1000));
    progress.onDownload(10 * MB, 5000);
    EXPECT_GT(progress.speed(), 0.0f);
    EXPECT_LT(progress.speed(), 0.01f);
    EXPECT_EQ(progress.remainingSeconds(), 0);
}

// The largest total the updater passes on, at a crawl: the time left is cut to what an int holds.
TEST_F(ProgressTest, HugeTotalAtASlowSpeedKeepsTheTimeLeftInRange) {
    const int64_t total = INT64_MAX;
    progress.onDownload(total, 0);
    clock.advance(milliseconds(1000));
    progress.onDownload(total, MB / 50);
    EXPECT_EQ(progress.remainingSeconds(), INT_MAX);
    EXPECT_EQ(progress.statusText("U").substr(0, 5), "U 0% ");
}

TEST_F(ProgressTest, StaysAt99UntilEverythingIsUnpacked) {
    progress.onDownload(8 * MB, 8 * MB);
    EXPECT_TRUE(progress.downloadsComplete());
    EXPECT_EQ(progress.shownPercent(), 50);
    // All bytes counted as unpacked, but the last package is still being unpacked.
    ASSERT_TRUE(progress.onUnzip(1, 2, 8 * MB, 8 * MB));
    EXPECT_EQ(progress.shownPercent(), 99);
    EXPECT_EQ(progress.statusText("U"), "Đang giải nén gói 2/2 (99%)");
    ASSERT_TRUE(progress.onUnzip(2, 2, 8 * MB, 8 * MB));
    EXPECT_TRUE(progress.unpackComplete());
    EXPECT_EQ(progress.shownPercent(), 100);
    EXPECT_EQ(progress.statusText("U"), "Đang giải nén gói 2/2 (100%)");
}

TEST_F(ProgressTest, ThePercentNeverMovesBack) {
    progress.onDownload(100 * MB, 80 * MB);
    EXPECT_EQ(progress.shownPercent(), 40);
    progress.onDownload(100 * MB, 50 * MB);
    EXPECT_EQ(progress.shownPercent(), 40);
    EXPECT_FLOAT_EQ(progress.downloadFraction(), 0.5f);
    progress.onUnzip(0, 3, 0, 100 * MB);
    EXPECT_EQ(progress.shownPercent(), 40);
    // Only a new gateway request starts from zero again.
    progress.reset();
    progress.onDownload(100 * MB, 10 * MB);
    EXPECT_EQ(progress.shownPercent(), 5);
}

TEST_F(ProgressTest, NothingToFetchCountsAsComplete) {
    progress.onDownload(0, 0);
    EXPECT_TRUE(progress.downloadsComplete());
    EXPECT_FLOAT_EQ(progress.downloadFraction(), 1.0f);
    EXPECT_EQ(progress.shownPercent(), 50);
    EXPECT_EQ(progress.statusText("U"), "U 50%  0/0 MB  0.0 MB/s  ~0:00");
    ASSERT_TRUE(progress.onUnzip(0, 1, 0, 0));
    EXPECT_EQ(progress.shownPercent(), 99);
    ASSERT_TRUE(progress.onUnzip(1, 1, 0, 0));
    EXPECT_EQ(progress.shownPercent(), 100);
}

TEST_F(ProgressTest, ReportsOutOfRangeAreCut) {
    progress.onDownload(100, 150);
    EXPECT_FLOAT_EQ(progress.downloadFraction(), 1.0f);
    EXPECT_DOUBLE_EQ(progress.megabytesDone(), progress.megabytesTotal());
    EXPECT_TRUE(progress.onUnzip(0, 2, 500, 100));
    EXPECT_FLOAT_EQ(progress.unzipFraction(), 1.0f);
    EXPECT_FALSE(progress.onUnzip(0, 0, 1, 1));
    EXPECT_EQ(progress.packageCount(), 2);
}

TEST_F(ProgressTest, UnpackingPhaseStartsWithCompleteDownloads) {
    progress.onDownload(10 * MB, 4 * MB);
    progress.onUnzip(0, 3, 0, 10 * MB);
    EXPECT_FALSE(progress.unpacking());
    EXPECT_EQ(progress.packageNumber(), 1);
    progress.onDownload(10 * MB, 10 * MB);
    progress.onUnzip(1, 3, 5 * MB, 10 * MB);
    EXPECT_TRUE(progress.unpacking());
    EXPECT_EQ(progress.shownPercent(), 75);
    EXPECT_EQ(progress.statusText("U"), "Đang giải nén gói 2/3 (75%)");
}

// The speed sample outlives a retry: the first report after a reset is measured against the
// sample of the attempt before.
TEST_F(ProgressTest, SpeedSampleSurvivesAReset) {
    progress.onDownload(10 * MB, 0);
    clock.advance(milliseconds(1000));
    progress.onDownload(10 * MB, 2 * MB);
    EXPECT_NEAR(progress.speed(), 2.0f, 1e-4);
    progress.reset();
    EXPECT_FLOAT_EQ(progress.speed(), 0.0f);
    clock.advance(milliseconds(100));
    progress.onDownload(10 * MB, 2 * MB);
    EXPECT_NEAR(progress.speed(), 2.0f, 1e-4);
}

TEST_F(ProgressTest, TracesEveryThreePercentAndEachPackageOnce) {
    std::vector<std::string> lines;
    for (int done : {0, 1, 2, 3, 5, 6, 100}) {
        progress.onDownload(100, done);
        const std::string line = progress.takeDownloadTrace();
        if (!line.empty())
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 6), ".. 0% ");
    EXPECT_EQ(lines[1].substr(0, 6), ".. 3% ");
    EXPECT_EQ(lines[2].substr(0, 6), ".. 6% ");
    EXPECT_EQ(lines[3].substr(0, 8), ".. 100% ");
    progress.onUnzip(0, 2, 0, 100);
    EXPECT_EQ(progress.takeUnzipTrace(0, 2, 1, 4), ".. giai nen 0/2  entry 1/4  50%");
    progress.onUnzip(0, 2, 10, 100);
    EXPECT_EQ(progress.takeUnzipTrace(0, 2, 2, 4), "");
}

// The controller's reports reach the layout's bar, the pill and the status line.
TEST(ProgressOnScene, ReportsMoveTheBarThePillAndTheText) {
    UpdateWorld world;
    world.writeGame("rova/gateway", "https://gw.example/x");
    world.start();
    zant::AutoUpdate* updater = UpdateWorld::updater();
    cocos2d::ui::Scale9Sprite* pill = updater->getScene().getPillSprite();
    ASSERT_NE(pill, nullptr);
    EXPECT_FALSE(pill->isVisible());

    updater->onProgress(4 * MB, 2 * MB);
    updater->onUnzipProgress(0, 2, 0, 3, 0, 4 * MB);
    EXPECT_FLOAT_EQ(updater->getLoadingBar()->getPercent(), 25.0f);
    EXPECT_TRUE(pill->isVisible());
    const zant::PillGeometry& geometry = updater->getScene().getPill();
    const float t = updater->getScene().getPillImageHeight();
    EXPECT_NEAR(pill->getContentSize().width, geometry.maxWidth * 0.25f * t / geometry.height, 1e-3);
    EXPECT_EQ(world.statusText(), "Đang cập nhật 25%  2/4 MB  0.0 MB/s  ~0:00");

    updater->onProgress(4 * MB, 4 * MB);
    updater->onUnzipProgress(1, 2, 3, 3, 4 * MB, 4 * MB);
    EXPECT_FLOAT_EQ(updater->getLoadingBar()->getPercent(), 99.0f);
    EXPECT_EQ(world.statusText(), "Đang giải nén gói 2/2 (99%)");
    EXPECT_EQ(updater->getMessageText()->getString(), "Đang giải nén gói 2/2 (99%)");

    // A later report that computes less leaves the bar where it was.
    updater->onProgress(4 * MB, 1 * MB);
    EXPECT_FLOAT_EQ(updater->getLoadingBar()->getPercent(), 99.0f);
}

} // namespace
