/*
 * Swaps the engine's log sink and assertion-failure handler for closures that append to a
 * mutex-guarded State, and puts the previous ones back on destruction. The accessors copy or count
 * under that same mutex.
 */
#include "tests/kit/LogCapture.h"

#include <cstdio>

namespace testkit {

LogCapture::LogCapture(bool echo) : _state(std::make_shared<State>()) {
    // The sink holds the state by shared pointer: a worker thread may log after we are gone.
    std::shared_ptr<State> state = _state;
    // The previous sink is kept so the destructor can restore it. The echo happens outside the
    // lock, so slow standard error output does not hold up other threads that log.
    _previousSink = cocos2d::setLogSink([state, echo](const std::string& line) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->lines.push_back(line);
        }
        if (echo)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    _previousHandler = cocos2d::setAssertFailureHandler([state](const cocos2d::AssertFailure& failure) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->assertions.push_back(failure.message);
    });
}

// Restores the two hooks in the reverse order of their installation.
LogCapture::~LogCapture() {
    cocos2d::setAssertFailureHandler(std::move(_previousHandler));
    cocos2d::setLogSink(std::move(_previousSink));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->lines;
}

std::vector<std::string> LogCapture::assertions() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->assertions;
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

// Counts lines, not matches: a line holding the fragment twice counts once.
size_t LogCapture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    size_t n = 0;
    for (const auto& line : _state->lines)
        if (line.find(fragment) != std::string::npos)
            ++n;
    return n;
}

// Clears both the lines and the assertions.
void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->lines.clear();
    _state->assertions.clear();
}

} // namespace testkit
