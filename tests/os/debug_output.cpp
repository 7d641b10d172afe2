/*
 * Sets a sink, sends texts through debugOutput from four threads (100 each), then restores the
 * previous sink and sends one more. Exactly 400 texts must arrive, each starting "line ", so the
 * text sent after restoring never reaches this sink.
 */
#include "os/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DebugOutput, SinkReceivesWholeTextsFromEveryThreadUntilRestored) {
    std::vector<std::string> seen;
    zant::os::DebugOutputSink previous =
        zant::os::setDebugOutputSink([&seen](const std::string& text) { seen.push_back(text); });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([i] {
            for (int n = 0; n < 100; ++n)
                zant::os::debugOutput("line " + std::to_string(i) + "\n");
        });
    for (std::thread& thread : threads)
        thread.join();
    zant::os::setDebugOutputSink(std::move(previous));
    zant::os::debugOutput("after restore\n");

    ASSERT_EQ(seen.size(), 400u);
    for (const std::string& text : seen)
        EXPECT_EQ(text.compare(0, 5, "line "), 0);
}

} // namespace
