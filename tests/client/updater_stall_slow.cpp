// A server that sends its headers and then nothing: the low-speed rule (under 1 byte/s for 30 s)
// ends the transfer with an error instead of a hang.
#include "tests/client/updater_support.h"

#include "tests/kit/FaultServer.h"

namespace {

using namespace updatertest;

TEST(UpdaterStall, SilentBodyEndsAfterThirtySecondsBelowOneBytePerSecond) {
    UpdaterWorld world;
    OutputCapture output;
    world.setPackagedSign("abc 1");
    const zant::ResTask task = world.addPackage(2, "p2.zip", {{"a.txt", "a"}});
    testkit::FaultServer server;
    server.route("/list.json", testkit::FaultReply::ok(UpdaterWorld::listJson("abc", {task})));
    server.route("/p2.zip", testkit::FaultReply::headersThenStall(testkit::readFile(world.serverDir() + "p2.zip")));

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(world.run(server.url("/list.json"), std::chrono::seconds(45)));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(world.lastTerminal(), "error 1 28,200");
    EXPECT_GE(took, std::chrono::seconds(29));
    EXPECT_LT(took, std::chrono::seconds(40));
}

} // namespace
