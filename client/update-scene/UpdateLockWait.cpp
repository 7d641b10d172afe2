/*
 * Waits for the update lock one frame at a time. waitForLock tries the lock once. Only when the
 * lock is busy does it register a repeating per-frame scheduler entry on target under kEntryKey.
 * Each frame, onFrame tries again. On success, or once kLimitMs has passed since the first try,
 * end removes the entry and runs exactly one of the two stored callbacks.
 */
#include "client/update-scene/UpdateLockWait.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

#include <utility>

namespace zant {

const char* const UpdateLockWait::kEntryKey = "AutoUpdate_waitUpdateLock";

UpdateLockWait::UpdateLockWait(Clock clock) : _clock(std::move(clock)) {}

bool UpdateLockWait::waitForLock(void* target, std::function<void()> onHeld, std::function<void()> onTimeout) {
    // A second call during a wait keeps the first wait's callbacks and start time, and it only
    // reports that a wait is running.
    if (_scheduled)
        return true;
    if (take())
        return false;
    cocos2d::log("update lock held by another copy, waiting");
    _scheduled = true;
    _start = _clock();
    _onHeld = std::move(onHeld);
    _onTimeout = std::move(onTimeout);
    cocos2d::Director::getInstance()->getScheduler()->schedule([this, target](float) { onFrame(target); }, target, 0.0f,
                                                               cocos2d::CC_REPEAT_FOREVER, 0.0f, false, kEntryKey);
    return true;
}

void UpdateLockWait::onFrame(void* target) {
    if (take()) {
        cocos2d::log("update lock taken");
        end(target, _onHeld);
    } else if (_clock() - _start >= std::chrono::milliseconds(kLimitMs)) {
        cocos2d::log("update lock still held after %ld ms", kLimitMs);
        end(target, _onTimeout);
    }
}

void UpdateLockWait::end(void* target, std::function<void()>& call) {
    cocos2d::Director::getInstance()->getScheduler()->unschedule(kEntryKey, target);
    _scheduled = false;
    // The callback is moved out and both members are cleared before it runs. This lets the
    // callback start a new wait without the stored functions being overwritten while one of them
    // is still running.
    const std::function<void()> next = std::move(call);
    _onHeld = nullptr;
    _onTimeout = nullptr;
    if (next)
        next();
}

} // namespace zant
