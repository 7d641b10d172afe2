/*
 * Holds back one request on the main thread while the TLS warm-up runs. The first hold starts a
 * clock that all later holds share. A per-frame scheduler entry releases the request once the
 * warm-up is no longer running or 1500 ms have passed.
 */
#include "client/boot/TlsWarmupWait.h"

#include "client/boot/TlsWarmup.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

#include <utility>

namespace zant {

const char* const TlsWarmupWait::kEntryKey = "AutoUpdate_waitTlsWarmup";

TlsWarmupWait::TlsWarmupWait(Clock clock) : _clock(std::move(clock)) {}

long TlsWarmupWait::millisecondsWaited() const {
    const auto elapsed = _clock() - _start;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000000);
}

bool TlsWarmupWait::waitTlsWarmup(void* target, std::function<void()> request) {
    if (_scheduled)
        return true;
    if (!isTlsWarmupRunning())
        return false;
    // Only the first wait of the process starts the clock, so a later request never waits long.
    if (!_started) {
        _started = true;
        _start = _clock();
    }
    // Once the limit has passed, every later wait sends at once, even if the warm-up is still
    // running.
    if (millisecondsWaited() >= kLimitMs)
        return false;
    _scheduled = true;
    _request = std::move(request);
    cocos2d::Director::getInstance()->getScheduler()->schedule([this, target](float) { onFrame(target); }, target, 0.0f,
                                                               cocos2d::CC_REPEAT_FOREVER, 0.0f, false, kEntryKey);
    return true;
}

void TlsWarmupWait::onFrame(void* target) {
    const bool running = isTlsWarmupRunning();
    const long waited = millisecondsWaited();
    if (running && waited < kLimitMs)
        return;
    cocos2d::Director::getInstance()->getScheduler()->unschedule(kEntryKey, target);
    _scheduled = false;
    cocos2d::log("[ZANT] GET gateway sau khi cho lam nong TLS %ld ms (%s)", waited,
                 running ? "HET HAN, luong lam nong chua xong" : "lam nong da xong");
    // The entry is removed and the request taken out before it runs, so the request may call
    // waitTlsWarmup again and schedule a new wait.
    const std::function<void()> request = std::move(_request);
    _request = nullptr;
    if (request)
        request();
}

} // namespace zant
