#pragma once

// How the gateway request waits for the update lock (UpdateLock) held by another copy of the
// program on the same writable folder: the update scene stays up with its checking text, a
// per-frame scheduler entry tries the lock again, and once it is taken the request goes on (the
// other copy has then left nothing to do, normally). After the limit the wait gives up.

#include "client/updater/UpdateLock.h"

#include <chrono>
#include <functional>

namespace zant {

class UpdateLockWait {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static const char* const kEntryKey; // "AutoUpdate_waitUpdateLock"
    static constexpr long kLimitMs = 600000;

    explicit UpdateLockWait(Clock clock = std::chrono::steady_clock::now);

    // Takes the lock when it is free (see UpdateLock::tryTake); true when held.
    bool take() { return _lock.tryTake(); }
    void release() { _lock.release(); }

    // true: do not go on now; the wait entry (scheduled on target) calls onHeld once the lock is
    // held, or onTimeout after kLimitMs. false: the lock is held, go on. Main thread.
    bool waitForLock(void* target, std::function<void()> onHeld, std::function<void()> onTimeout);

    bool isWaiting() const { return _scheduled; }

private:
    void onFrame(void* target);
    void end(void* target, std::function<void()>& call);

    Clock _clock;
    UpdateLock _lock;
    bool _scheduled = false;
    std::chrono::steady_clock::time_point _start;
    std::function<void()> _onHeld;
    std::function<void()> _onTimeout;
};

} // namespace zant
