#pragma once

#include "engine/base/Log.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testkit {

// While alive, collects the engine log lines (instead of standard error) and the failed
// assertions (instead of aborting). Lines logged from any thread are kept. Restores the
// previous sink and failure action when destroyed. Not nestable across threads' lifetimes:
// create it on the test's thread.
class LogCapture {
public:
    // echo: also write each line to standard error (keeps test logs readable).
    explicit LogCapture(bool echo = false);
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    std::vector<std::string> assertions() const;
    bool contains(const std::string& fragment) const;
    // Number of lines containing fragment.
    size_t count(const std::string& fragment) const;
    void clear();

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<std::string> lines;
        std::vector<std::string> assertions;
    };

    std::shared_ptr<State> _state;
    cocos2d::LogSink _previousSink;
    cocos2d::AssertFailureHandler _previousHandler;
};

} // namespace testkit
