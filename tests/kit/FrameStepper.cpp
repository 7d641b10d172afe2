#include "tests/kit/FrameStepper.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

#include <thread>

namespace testkit {

void FrameStepper::step(int frames) const {
    auto* director = cocos2d::Director::getInstance();
    for (int i = 0; i < frames; ++i)
        director->mainLoop(_dt);
}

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

bool FrameStepper::waitForQueued(size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    while (scheduler->queuedFunctionCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void FrameStepper::resetDirector() {
    cocos2d::Director::getInstance()->restartDirector();
}

} // namespace testkit
