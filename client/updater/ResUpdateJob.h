#pragma once

// The half of an updater worker that its threads share: the task list, the lock and condition
// variable, the per-task tables and the flags. The worker and each of its threads hold it by
// shared_ptr, so a download thread that is still running after the worker's bounded wait finds
// everything intact. Reports reach the worker only through the main-thread queue, and only while
// the worker's liveness token lives.

#include "client/updater/ResApply.h"
#include "client/updater/ResList.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zant {

class DownloadConnection;
class ResUpdater;

// What the threads need to know, fixed when the downloads start.
struct ResJobSettings {
    std::vector<ResTask> tasks;
    std::string baseUrl;
    std::string packageSign;
    ResApplyPlace place;
    std::string caBundlePath; // the only trusted roots; missing: https downloads are refused
    int connectTimeout = 0;   // seconds; 0: libcurl's default
    int localSerial = 0;
};

// One progress report, taken under the lock; byte counts already capped at the total.
struct ResProgress {
    int64_t total = 0;
    int64_t done = 0;
    int packageIndex = 0;
    int packageCount = 0;
    int entryIndex = 0;
    int entryCount = 0;
    int64_t unpacked = 0;
};

class ResUpdateJob : public std::enable_shared_from_this<ResUpdateJob> {
public:
    enum TaskState { kWaiting = 0, kDownloading = 1, kDownloaded = 2, kUnpacked = 3 };

    // downloadThreads: how many download threads the worker is about to start.
    ResUpdateJob(ResJobSettings settings, ResUpdater* owner, std::weak_ptr<int> alive, int downloadThreads);

    // Thread bodies.
    void downloadWorker();
    void unzipWorker();

    // First failure wins: sets the cancel flag, wakes the unpacking thread and posts one error.
    void fail(int errorId, const std::string& text);
    bool isCancelled() const;
    // The worker is going away: everything stops at its next check, nothing more is reported.
    void cancel();
    // A download thread that could not be started.
    void downloadThreadNotStarted();

    int runningCount() const;
    int localSerial() const;
    ResProgress progress() const;

    // libcurl's progress for task i: bytes of this transfer so far. True to abort.
    bool onTransferProgress(int task, int64_t transferred);

private:
    bool downloadTask(int task, DownloadConnection& connection);
    bool reuseCompleteFile(int task, const std::string& path, const char* traceFormat);
    bool transfer(int task, int64_t offset, DownloadConnection& connection);
    bool unzip(const std::string& packageFile, const std::string& destination);
    // What became of the package unpacked while the one before it waited to be applied.
    enum class Ahead { None, Staged, Failed, Lost /* the waiting one could not come back */ };
    bool claimLocked(int task);
    bool claimIfDownloaded(int task);
    bool waitForNextDownloaded(int& task);
    bool unpackPackage(int task);
    void unpackFailed(int task, bool cancelled);
    bool stageOrFail(int task);
    Ahead unpackAhead(int next, bool& cancelled);
    StagedPackage stagedPackage(int task) const;
    bool applyPackage(int task, bool staged, os::FlushBatch& flush);
    bool finishUnpacked(int task);
    void setEntry(int index, int count);

    void postProgress();
    void postUpdateOk();
    void postError(int errorId, const std::string& text);
    // Runs action(owner) on the main thread while the owner's liveness token lives.
    template <class Action>
    void postToOwner(Action action);

    const ResJobSettings _settings;
    ResUpdater* const _owner; // touched only on the main thread, after the token check
    const std::weak_ptr<int> _alive;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    int _claimIndex = 0;
    int _unpackIndex = 0;
    int _runningCount;
    bool _cancelled = false;
    bool _finished = false;
    std::vector<int> _state;
    std::vector<int64_t> _downloaded;
    std::vector<int64_t> _resumeOffset;
    int64_t _unpackedBytes = 0;
    // The package whose entries are being unpacked: _unpackIndex, or the one after it while
    // that waits to be applied.
    int _entryTask = 0;
    int _entryIndex = 0;
    int _entryCount = 0;
    int _localSerial;

    // One progress report waits in the main-thread queue at most; it reads the latest state
    // when it runs, so later ones would only repeat it.
    std::atomic<bool> _progressQueued{false};
};

} // namespace zant
