/*
 * Polls a condition on the calling thread, sleeping between checks, until it holds or a
 * steady-clock deadline passes.
 */
#include "tests/kit/WaitUntil.h"

#include <thread>

namespace testkit {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds pause) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is checked before the deadline, so it runs at least once even with a zero
    // timeout.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

} // namespace testkit
