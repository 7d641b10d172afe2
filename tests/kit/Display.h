#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace testkit {

// Whether an X display is set: the window tests need one (xvfb-run gives them theirs).
inline bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace testkit

// Skips the current test without a display. tests/CMakeLists.txt reports a test executable that
// printed this text as skipped, not passed: keep the two in step.
#define ZANT_SKIP_WITHOUT_DISPLAY()                                                                                    \
    if (!testkit::hasDisplay())                                                                                        \
    GTEST_SKIP() << "no DISPLAY; run under xvfb-run"
