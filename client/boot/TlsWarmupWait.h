#pragma once

// How the updater's first gateway request waits for the TLS warm-up (AutoUpdate::waitTlsWarmup):
// while the warm-up runs, and for at most 1500 ms from the first wait of the process, the request
// is held back and made again by a per-frame scheduler entry once the warm-up is done or the time
// is up. The controller keeps one instance for the whole process.

#include <chrono>
#include <functional>

namespace zant {

class TlsWarmupWait {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static const char* const kEntryKey; // "AutoUpdate_waitTlsWarmup"
    static const long kLimitMs = 1500;

    explicit TlsWarmupWait(Clock clock = std::chrono::steady_clock::now);

    // true: do not send now, the wait entry (scheduled on target) will call request again;
    // false: send now. Main thread.
    bool waitTlsWarmup(void* target, std::function<void()> request);

    bool isWaiting() const { return _scheduled; }

private:
    long millisecondsWaited() const;
    void onFrame(void* target);

    Clock _clock;
    bool _scheduled = false;
    bool _started = false;
    std::chrono::steady_clock::time_point _start;
    std::function<void()> _request;
};

} // namespace zant
