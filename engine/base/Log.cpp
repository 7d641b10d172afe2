/*
 * Formats printf-style lines and hands each one to a replaceable sink, or to stderr when no sink
 * is set. Assertion failures go first to the script engine, then are logged and passed to a
 * replaceable handler that by default prints the failure and aborts. Sinks and handlers are copied
 * under their own mutex and called outside it.
 */
#include "engine/base/Log.h"

#include "engine/base/ScriptEngineProtocol.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace cocos2d {

namespace {

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& logSink() {
    static LogSink sink;
    return sink;
}

std::mutex& assertMutex() {
    static std::mutex mutex;
    return mutex;
}

void abortOnFailure(const AssertFailure& failure) {
    std::fprintf(stderr, "%s:%d: assertion '%s' failed\n", failure.file, failure.line, failure.condition);
    std::fflush(stderr);
    std::abort();
}

AssertFailureHandler& assertHandler() {
    static AssertFailureHandler handler = abortOnFailure;
    return handler;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // A va_list can be read only once, so the measuring pass uses a copy. A length of 5 gives a
    // 6-byte buffer for the terminator and a 5-character string.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // An empty result or a formatting error yields an empty line.
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void emit(const std::string& line) {
    // Copy the sink so a sink may log (or be replaced) without deadlocking.
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        sink = logSink();
        if (!sink) {
            std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
            return;
        }
    }
    sink(line);
}

} // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    emit(line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink previous = std::move(logSink());
    logSink() = std::move(sink);
    return previous;
}

AssertFailureHandler setAssertFailureHandler(AssertFailureHandler handler) {
    std::lock_guard<std::mutex> lock(assertMutex());
    AssertFailureHandler previous = std::move(assertHandler());
    // Passing an empty handler puts back the default that aborts.
    assertHandler() = handler ? std::move(handler) : AssertFailureHandler(abortOnFailure);
    return previous;
}

void reportAssertFailure(const char* condition, const char* message, const char* file, int line) {
    const char* text = message ? message : "";
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) {
        // When the script engine reports the assert as handled, nothing is logged and no handler
        // runs.
        if (engine->reportAssert(text))
            return;
    }
    // An empty or null message is not logged; the handler still gets the failure.
    if (*text)
        log("Assert failed: %s", text);
    AssertFailureHandler handler;
    {
        std::lock_guard<std::mutex> lock(assertMutex());
        handler = assertHandler();
    }
    handler(AssertFailure{condition, text, file, line});
}

} // namespace cocos2d
