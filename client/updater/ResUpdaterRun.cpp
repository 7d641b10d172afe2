// The worker's second half on the main thread: starting the threads, progress, and the end.
#include "client/updater/ResUpdater.h"

#include "client/updater/ResUpdateJob.h"
#include "client/updater/ResUpdaterDelegate.h"
#include "client/updater/UpdaterFolders.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace zant {

namespace {

const int kMaxDownloadThreads = 8;
const int kDownloadWaitRounds = 5000;
const long kSlowUnzipExitMs = 500;

} // namespace

void ResUpdater::startDownloads() {
    if (_tasks.empty()) {
        cocos2d::log("update to sn %d", _localSerial);
        _delegate->onUpdateOk();
        return;
    }
    const int count = static_cast<int>(_tasks.size());
    const int threads = std::min(count, kMaxDownloadThreads);
    ResJobSettings settings;
    settings.tasks = _tasks;
    settings.baseUrl = _baseUrl;
    settings.packageSign = _packageSign;
    settings.place = _place;
    settings.caBundlePath = getCaBundlePath() ? getCaBundlePath() : "";
    settings.connectTimeout = _connectTimeout;
    settings.localSerial = _localSerial;
    _job = std::make_shared<ResUpdateJob>(std::move(settings), this, _alive, threads);

    reportProgress();
    cocos2d::log("start %d luong tai song song cho %d file", threads, count);
    traceSink(formatText(">> START %d LUONG song song / %d file", threads, count));

    // Without its threads the attempt could never end; failing it lets the player retry.
    std::shared_ptr<ResUpdateJob> job = _job;
    try {
        if (_unzipThread.joinable())
            _unzipThread.join();
        _unzipThread = std::thread([job] { job->unzipWorker(); });
    } catch (const std::system_error& error) {
        debugPrint("cannot start the unpacking thread: %s", error.what());
        job->fail(0, std::string());
    }
    for (int i = 0; i < threads; ++i) {
        try {
            std::thread([job] { job->downloadWorker(); }).detach();
        } catch (const std::system_error& error) {
            debugPrint("cannot start a download thread: %s", error.what());
            job->downloadThreadNotStarted();
        }
    }
}

void ResUpdater::reportProgress() {
    if (!_job)
        return;
    const ResProgress progress = _job->progress();
    _delegate->onProgress(progress.total, progress.done);
    _delegate->onUnzipProgress(progress.packageIndex, progress.packageCount, progress.entryIndex, progress.entryCount,
                               progress.unpacked, progress.total);
}

int ResUpdater::getLocalSerial() const {
    return _job ? _job->localSerial() : _localSerial;
}

ResUpdater::~ResUpdater() {
    if (_job)
        _job->cancel();
    waitForThreads();
    // From here on, reports still queued for the main thread do nothing.
    _alive.reset();
}

// The unpacking thread notices the cancel flag within one entry or 200 ms; a download thread at
// libcurl's next progress call (at least once a second, even on a stalled connection).
void ResUpdater::waitForThreads() {
    if (_unzipThread.joinable()) {
        const auto start = std::chrono::steady_clock::now();
        _unzipThread.join();
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (waited > kSlowUnzipExitMs)
            debugPrint("~ResUpdater: cho luong giai nen thoat mat %u ms", static_cast<unsigned>(waited));
    }
    if (!_job)
        return;
    for (int round = 0; round < kDownloadWaitRounds && _job->runningCount() > 0; ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (_job->runningCount() > 0)
        traceSink("!! ResUpdater huy khi worker chua thoat het");
}

} // namespace zant
