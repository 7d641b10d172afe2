#pragma once

// The debugger output channel (OutputDebugStringA on Windows): on Linux the text goes to standard
// error as it is, with no line feed added. Usable from any thread.

#include <functional>
#include <string>

namespace zant {
namespace os {

void debugOutput(const std::string& text);

// Receives every text instead of standard error (tests). Returns the previous sink; an empty
// sink restores standard error.
using DebugOutputSink = std::function<void(const std::string& text)>;
DebugOutputSink setDebugOutputSink(DebugOutputSink sink);

} // namespace os
} // namespace zant
