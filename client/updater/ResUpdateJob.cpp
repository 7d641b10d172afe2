// The shared state of a worker's threads: failure, cancellation, progress and the reports.
#include "client/updater/ResUpdateJob.h"

#include "client/updater/ResUpdater.h"
#include "client/updater/ResUpdaterDelegate.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <utility>

namespace zant {

namespace {

// size * index / count without the product: index <= count, so nothing here can overflow.
int64_t partOf(int64_t size, int index, int count) {
    // Needs count > 0. Example: size 10, index 2, count 3 gives 10/3*2 = 6, plus 10%3*2/3 = 0, so
    // 6, the same as 20/3 rounded down. The remainder term stays below count*count.
    return size / count * index + size % count * index / count;
}

} // namespace

// Every per-task table gets one slot per task, all starting at kWaiting or zero. _runningCount
// starts at the number of threads about to be started.
ResUpdateJob::ResUpdateJob(ResJobSettings settings, ResUpdater* owner, std::weak_ptr<int> alive, int downloadThreads)
    : _settings(std::move(settings)), _owner(owner), _alive(std::move(alive)), _runningCount(downloadThreads),
      _state(_settings.tasks.size(), kWaiting), _downloaded(_settings.tasks.size(), 0),
      _resumeOffset(_settings.tasks.size(), 0), _localSerial(_settings.localSerial) {}

template <class Action>
void ResUpdateJob::postToOwner(Action action) {
    // With no scheduler, the report is dropped without running.
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    if (!scheduler)
        return;
    // The lambda copies the owner pointer and the token, so it never reaches the worker except
    // through the token check.
    ResUpdater* owner = _owner;
    std::weak_ptr<int> alive = _alive;
    scheduler->performFunctionInCocosThread([owner, alive, action] {
        // The strong reference only proves the worker lives; it is gone before the delegate
        // runs, since the delegate may delete the worker.
        if (!alive.lock())
            return;
        action(owner);
    });
}

void ResUpdateJob::postProgress() {
    // exchange returns the previous flag, so only the first caller queues a report until it runs.
    if (_progressQueued.exchange(true))
        return;
    // The shared_ptr keeps the job alive until the queued lambda has run.
    std::shared_ptr<ResUpdateJob> self = shared_from_this();
    postToOwner([self](ResUpdater* owner) {
        // The flag is cleared before reportProgress reads the state, so a change made during the
        // report queues a new one.
        self->_progressQueued = false;
        owner->reportProgress();
    });
}

void ResUpdateJob::postUpdateOk() {
    postToOwner([](ResUpdater* owner) { owner->getDelegate()->onUpdateOk(); });
}

void ResUpdateJob::postError(int errorId, const std::string& text) {
    postToOwner([errorId, text](ResUpdater* owner) { owner->getDelegate()->onError(errorId, text); });
}

void ResUpdateJob::fail(int errorId, const std::string& text) {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // cancel() sets the same flag, so a fail after cancel posts nothing.
        if (!_cancelled) {
            _cancelled = true;
            first = true;
        }
    }
    // Notifying after the lock is released wakes waitForNextDownloaded even when this is not the
    // first failure.
    _changed.notify_all();
    if (!first)
        return;
    postTrace(formatText("!! ERR eid=%d %s", errorId, text.c_str()));
    postError(errorId, text);
}

bool ResUpdateJob::isCancelled() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _cancelled;
}

void ResUpdateJob::cancel() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _cancelled = true;
    }
    _changed.notify_all();
}

void ResUpdateJob::downloadThreadNotStarted() {
    bool none = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Only the call that brings the count to zero reports, with error id 0 and empty text.
        none = --_runningCount == 0;
    }
    if (none)
        fail(0, std::string());
}

int ResUpdateJob::runningCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _runningCount;
}

int ResUpdateJob::localSerial() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _localSerial;
}

ResProgress ResUpdateJob::progress() const {
    // The settings are const, so the total is summed before taking the lock.
    ResProgress progress;
    for (const ResTask& task : _settings.tasks)
        progress.total += task.size;
    progress.packageCount = static_cast<int>(_settings.tasks.size());

    std::lock_guard<std::mutex> lock(_mutex);
    // A downloaded package counts whole, one still downloading counts its bytes so far, and a
    // waiting one counts nothing.
    int64_t done = _unpackedBytes;
    for (size_t i = 0; i < _state.size(); ++i) {
        if (_state[i] == kDownloaded)
            done += _settings.tasks[i].size;
        else if (_state[i] == kDownloading)
            done += _downloaded[i];
    }
    progress.done = std::min(done, progress.total);

    // A package unpacked whole and waiting to be applied counts whole; the entries are those of
    // the package being unpacked, which is the one reported.
    int64_t unpacked = _unpackedBytes;
    // Packages from _unpackIndex up to _entryTask are unpacked whole but not yet applied.
    for (int i = _unpackIndex; i < _entryTask && i < progress.packageCount; ++i)
        unpacked += _settings.tasks[i].size;
    progress.packageIndex = _entryTask;
    progress.entryCount = _entryCount;
    progress.entryIndex = _entryIndex;
    // An entry count of zero means the package is claimed but not yet counted; the test also keeps
    // partOf from dividing by zero.
    if (_entryTask < progress.packageCount && _entryCount > 0) {
        progress.entryIndex = std::min(_entryIndex, _entryCount);
        unpacked += partOf(_settings.tasks[_entryTask].size, progress.entryIndex, _entryCount);
    }
    progress.unpacked = std::min(unpacked, progress.total);
    return progress;
}

} // namespace zant
