#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace cocos2d {
namespace experimental {

// Decodes sound files on a thread of its own, one at a time in the order asked, so that starting
// a sound never makes the main thread wait for its decoding. Results wait for the main thread to
// take them; while more than kMaxWaitingBytes of them wait, the thread decodes nothing more, so a
// script that starts sounds in a loop cannot pile up decoded samples faster than they are used.
class DecodeQueue {
public:
    static constexpr long long kMaxWaitingBytes = 2 * kMaxDecodedSoundBytes;

    struct Result {
        int id = 0;
        bool decoded = false;
        DecodedSound sound;
        std::string error; // why, when not decoded
    };

    DecodeQueue() = default;
    // Stops the decoding under way and waits for the thread.
    ~DecodeQueue();
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    void push(int id, const std::string& path);
    // Forgets the request: its decoding is not started, or is stopped, and gives no result.
    void cancel(int id);
    // The results finished since the last call, in the order they finished.
    std::vector<Result> take();

private:
    struct Job {
        int id = 0;
        std::string path;
    };

    void run();
    bool nextJob(Job* job);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<Result> _results;
    long long _waitingBytes = 0;
    int _running = -1; // the id being decoded, -1 for none
    std::atomic<bool> _cancelRunning{false};
    bool _stopping = false;
    std::thread _thread;
};

} // namespace experimental
} // namespace cocos2d
