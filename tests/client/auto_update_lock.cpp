// The update controller and its writable folder: one update at a time (a second copy's gateway
// request waits for the folder's lock with the checking text, bounded), the lock let go while an
// alert waits for the player and when the update ends, and an apply that a crash interrupted
// finished at start, before the scene reads anything, even without a network.
#include "tests/client/auto_update_support.h"

#include "os/files/FolderLock.h"
#include "tests/kit/FaultServer.h"

#include <sys/stat.h>

#include <utility>

using namespace autoupdatetest;
using testkit::FaultReply;
using zant::AutoUpdate;
using zant::os::FolderLock;

namespace {

const char* const kMarkedTexts = R"({"vi": {"au_checkupdate": "CHECKING", "reserr_0": "WRITE FAILED",
    "gwerr_net": "NO NETWORK"}})";

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

class UpdateLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeGame("autoupdate/lang.json", kMarkedTexts);
        server.route("/gw", FaultReply::ok(R"({"Res": ""})"));
        world.writeGame("rova/gateway", server.url("/gw") + "\n");
    }
    bool isWaiting() {
        return world.director()->getScheduler()->isScheduled("AutoUpdate_waitUpdateLock", AutoUpdate::getInstance());
    }
    bool folderIsFree() {
        FolderLock probe(world.writable());
        return probe.tryLock() == FolderLock::Result::Held;
    }

    UpdateWorld world;
    testkit::FaultServer server;
};

TEST_F(UpdateLockTest, GatewayRequestWaitsWhileAnotherCopyHoldsTheFolder) {
    FolderLock otherCopy(world.writable());
    ASSERT_EQ(otherCopy.tryLock(), FolderLock::Result::Held);
    world.start();
    world.step(10);
    world.clock.advance(milliseconds(60000));
    world.step(10);
    EXPECT_TRUE(isWaiting());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(world.statusText(), "CHECKING");

    otherCopy.unlock();
    ASSERT_TRUE(world.waitForCompletion());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(world.log.contains("update lock taken"));
    EXPECT_TRUE(folderIsFree());
}

TEST_F(UpdateLockTest, WaitEndsAfterItsLimitInAnAlertWhoseRetryWaitsAgain) {
    FolderLock otherCopy(world.writable());
    ASSERT_EQ(otherCopy.tryLock(), FolderLock::Result::Held);
    world.start();
    world.step(3);
    world.clock.advance(milliseconds(599999));
    world.step(3);
    EXPECT_EQ(world.alert().button, nullptr);
    world.clock.advance(milliseconds(1));
    ASSERT_TRUE(world.stepUntil([&] { return world.alert().button != nullptr; }));
    EXPECT_EQ(world.alertMessage(), "WRITE FAILED");
    EXPECT_FALSE(isWaiting());

    otherCopy.unlock();
    ASSERT_TRUE(world.clickRetry());
    ASSERT_TRUE(world.waitForCompletion());
    EXPECT_EQ(server.requests().size(), 1u);
}

// Held while the update works, free while an alert waits for the player.
TEST_F(UpdateLockTest, FolderIsLockedWhileUpdatingAndFreeAtAnAlert) {
    server.route("/gw", FaultReply::withStatus(503).after(milliseconds(300)));
    world.start();
    world.step(3);
    EXPECT_FALSE(folderIsFree());
    ASSERT_TRUE(world.stepUntil([&] { return world.alert().button != nullptr; }));
    EXPECT_TRUE(folderIsFree());
}

// A crash left a package staged and its journal written: the start moves it into place before the
// scene reads its texts (the staged "lang.json" is found first through the update's search paths),
// with the gateway unreachable.
TEST_F(UpdateLockTest, InterruptedApplyIsFinishedAtStartWithoutANetwork) {
    const std::string auc = world.writable() + "auc/";
    for (const auto& file : std::vector<std::pair<std::string, std::string>>{
             {"Staging/autoupdate/lang.json", R"({"vi": {"au_checkupdate": "RECOVERED", "gwerr_net": "OFFLINE"}})"},
             {"Staging/src/new.lua", "new"},
             {"Resources/src/moved.lua", "moved before the crash"},
             {"Resources/LocalResSignSn", "abc 4"},
             {"Downloads/p5.zip", "package"},
             {"ApplyJournal", "abc 5\np5.zip"}}) {
        const std::string path = auc + file.first;
        cocos2d::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
        testkit::writeFileAtomically(auc + file.first, file.second);
    }
    int closedPort;
    {
        testkit::FaultServer closed;
        closedPort = closed.port();
    }
    world.writeGame("rova/gateway", "http://127.0.0.1:" + std::to_string(closedPort) + "/gw\n");
    world.start();
    EXPECT_EQ(testkit::readFile(auc + "Resources/LocalResSignSn"), "abc 5");
    EXPECT_EQ(testkit::readFile(auc + "Resources/src/new.lua"), "new");
    EXPECT_EQ(testkit::readFile(auc + "Resources/src/moved.lua"), "moved before the crash");
    EXPECT_FALSE(exists(auc + "ApplyJournal"));
    EXPECT_FALSE(exists(auc + "Staging"));
    EXPECT_FALSE(exists(auc + "Downloads/p5.zip"));
    EXPECT_EQ(world.statusText(), "RECOVERED");
    ASSERT_TRUE(world.stepUntil([&] { return world.alert().button != nullptr; }));
    EXPECT_EQ(world.alertMessage(), "OFFLINE");
}

} // namespace
