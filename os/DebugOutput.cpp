#include "os/DebugOutput.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace zant {
namespace os {

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugOutputSink& currentSink() {
    static DebugOutputSink sink;
    return sink;
}

} // namespace

// The lock is held while the sink runs, so a sink being replaced is never called afterwards and
// texts from several threads never interleave.
void debugOutput(const std::string& text) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

DebugOutputSink setDebugOutputSink(DebugOutputSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace os
} // namespace zant
