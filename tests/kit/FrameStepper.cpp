/*
 * Drives the Director singleton's mainLoop with a fixed dt from test code, either for a set number
 * of frames or until a condition holds before a wall-clock deadline. It can also wait, without
 * stepping, for functions that other threads queue on the scheduler, and it can restart the
 * Director between tests.
 */
#include "tests/kit/FrameStepper.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/kit/WaitUntil.h"

#include <thread>

namespace testkit {

void FrameStepper::step(int frames) const {
    auto* director = cocos2d::Director::getInstance();
    for (int i = 0; i < frames; ++i)
        director->mainLoop(_dt);
}

// done is checked before each frame, so a condition already true returns true with no frame
// stepped. The deadline is wall time, not a frame count.
bool FrameStepper::stepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                             std::chrono::milliseconds pause) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto* director = cocos2d::Director::getInstance();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        director->mainLoop(_dt);
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    }
    return true;
}

// Nothing is stepped here, so the queued functions are still waiting for the next frame when this
// returns.
bool FrameStepper::waitForQueued(size_t count, std::chrono::milliseconds timeout) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    return waitUntil([&] { return scheduler->queuedFunctionCount() >= count; }, timeout);
}

void FrameStepper::resetDirector() {
    cocos2d::Director::getInstance()->restartDirector();
}

} // namespace testkit
