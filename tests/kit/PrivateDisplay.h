#pragma once

#include <gtest/gtest.h>

namespace testkit {

// An X server of the test program's own, for tests that inject real input through the X server's
// test extension (keys, the pointer) and set the keyboard focus: on the display the whole suite
// shares, a window another test opens or focuses takes the keys away. Registered as a global test
// environment, it starts Xvfb before the first test opens the display and points DISPLAY at it;
// the server is stopped at the program's exit (and with the program when it dies). Without a
// DISPLAY (no X server for the suite) it starts none and the window tests skip as they would.
class PrivateDisplay : public testing::Environment {
public:
    void SetUp() override;
};

} // namespace testkit

// Gives the test program its own X server (in the test file, at namespace scope).
#define ZANT_PRIVATE_DISPLAY()                                                                                         \
    [[maybe_unused]] static testing::Environment* const zantPrivateDisplay =                                           \
        testing::AddGlobalTestEnvironment(new testkit::PrivateDisplay)
