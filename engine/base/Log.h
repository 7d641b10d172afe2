#pragma once

#include <functional>
#include <string>

namespace cocos2d {

// Writes one formatted line to standard error (and to the installed sink). Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every log line (without the trailing line feed) instead of standard error.
// Returns the previous sink; an empty sink restores standard error.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

// What happens after a failed assertion that no script engine took. The default aborts the
// process; tests install one that records (and may throw). Returns the previous action.
struct AssertFailure {
    const char* condition;
    const char* message;
    const char* file;
    int line;
};
using AssertFailureHandler = std::function<void(const AssertFailure& failure)>;
AssertFailureHandler setAssertFailureHandler(AssertFailureHandler handler);

// Called by CCASSERT when the condition is false.
void reportAssertFailure(const char* condition, const char* message, const char* file, int line);

} // namespace cocos2d
