#pragma once

// The updater's two outputs: debug lines (to the debug output, from any thread) and trace lines
// (to a sink that discards them; tests may watch it).

#include <functional>
#include <string>

namespace zant {

// Formats at most 1022 characters, appends a line feed and sends the text to the debug output.
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Main thread: the trace hook. It discards the text (after showing it to the observer, if any).
void traceSink(const std::string& text);

// Any thread: hands the text to traceSink on the main thread, when the Director has a scheduler.
void postTrace(const std::string& text);

// Sees every trace line on the main thread (tests). Returns the previous observer.
using TraceObserver = std::function<void(const std::string& text)>;
TraceObserver setTraceObserver(TraceObserver observer);

// printf-style formatting into a string, for trace lines.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace zant
