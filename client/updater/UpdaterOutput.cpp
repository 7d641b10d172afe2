/*
 * Two-pass printf formatting shared by debug and trace output. debugPrint caps the text and sends
 * it to os::debugOutput. Trace lines go through one function-local observer on the main thread,
 * and postTrace reaches it from other threads via the Director's scheduler.
 */
#include "client/updater/UpdaterOutput.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "os/DebugOutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace zant {

namespace {

// A function-local static, built on first use, so tracing works during static initialisation and
// every caller sees the same observer.
TraceObserver& traceObserver() {
    static TraceObserver observer;
    return observer;
}

std::string formatList(const char* format, va_list args, size_t limit) {
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, on a copy, because a va_list can be consumed once.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative result (encoding error) or an empty format gives an empty string.
    if (needed <= 0)
        return std::string();
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    // The buffer holds the full text plus the terminator, then is cut to the limit. For example,
    // 1500 needed with a limit of 1022 keeps 1022 characters, and debugPrint's line feed makes
    // 1023.
    text.resize(std::min(static_cast<size_t>(needed), limit));
    return text;
}

} // namespace

void debugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args, 1022);
    va_end(args);
    text += '\n';
    os::debugOutput(text);
}

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args, std::string::npos);
    va_end(args);
    return text;
}

void traceSink(const std::string& text) {
    // An empty std::function is skipped, so traces without an observer cost only this test.
    if (traceObserver())
        traceObserver()(text);
}

void postTrace(const std::string& text) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    if (scheduler)
        scheduler->performFunctionInCocosThread([text] { traceSink(text); });
}

TraceObserver setTraceObserver(TraceObserver observer) {
    // Swaps the new observer in and returns the old one, so a test can restore it afterwards.
    return std::exchange(traceObserver(), std::move(observer));
}

} // namespace zant
