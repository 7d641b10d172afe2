/*
 * Runs decodeSoundFile for queued paths on one worker thread started by the first push. Jobs wait
 * in a deque under _mutex; the worker takes them in order and marks the running id so cancel can
 * raise the flag the decoder polls. Finished results are appended and their sample bytes counted
 * in _waitingBytes, which take() resets when it hands them all over, waking the worker.
 */
#include "engine/audio/DecodeQueue.h"

#include <algorithm>

namespace cocos2d {
namespace experimental {

DecodeQueue::~DecodeQueue() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Raising _cancelRunning stops a decode under way, so the join does not wait for the whole
        // file.
        _stopping = true;
        _cancelRunning = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void DecodeQueue::push(int id, const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back({id, path});
        // The thread starts only on the first push; a queue never pushed to owns no thread.
        if (!_thread.joinable())
            _thread = std::thread(&DecodeQueue::run, this);
    }
    _wake.notify_all();
}

void DecodeQueue::cancel(int id) {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.erase(std::remove_if(_jobs.begin(), _jobs.end(), [id](const Job& job) { return job.id == id; }), _jobs.end());
    if (_running == id)
        _cancelRunning = true;
    const auto done = std::find_if(_results.begin(), _results.end(), [id](const Result& r) { return r.id == id; });
    if (done != _results.end()) {
        // The removed result no longer counts against the byte limit, and the wake lets a worker
        // held by that limit go on.
        _waitingBytes -= static_cast<long long>(done->sound.samples.size() * sizeof(short));
        _results.erase(done);
        _wake.notify_all();
    }
}

std::vector<DecodeQueue::Result> DecodeQueue::take() {
    std::vector<Result> taken;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        taken.swap(_results);
        _waitingBytes = 0;
    }
    _wake.notify_all();
    return taken;
}

// Waits for a job while the waiting results leave room; false when the queue is stopping.
bool DecodeQueue::nextJob(Job* job) {
    std::unique_lock<std::mutex> lock(_mutex);
    _wake.wait(lock, [this] { return _stopping || (!_jobs.empty() && _waitingBytes < kMaxWaitingBytes); });
    if (_stopping)
        return false;
    *job = std::move(_jobs.front());
    _jobs.pop_front();
    _running = job->id;
    _cancelRunning = false;
    return true;
}

void DecodeQueue::run() {
    Job job;
    while (nextJob(&job)) {
        Result result;
        result.id = job.id;
        result.decoded = decodeSoundFile(job.path, &result.sound, &result.error, &_cancelRunning);
        std::lock_guard<std::mutex> lock(_mutex);
        // Cleared under the lock before the result is kept, so a cancel arriving after this point
        // finds no running id and cannot raise the flag for this finished job.
        _running = -1;
        // A job cancelled or stopped while decoding gives no result; nextJob clears the flag for
        // the next one.
        if (_cancelRunning || _stopping)
            continue;
        _waitingBytes += static_cast<long long>(result.sound.samples.size() * sizeof(short));
        _results.push_back(std::move(result));
    }
}

} // namespace experimental
} // namespace cocos2d
