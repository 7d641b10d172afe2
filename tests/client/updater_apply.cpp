// A package unpacked while the one before it waits to be applied: the order the resources see,
// the progress, the faults on either side, and what a start finds left over by a crash.
#include "tests/client/updater_support.h"

#include "client/updater/ResApply.h"
#include "tests/kit/FaultServer.h"
#include "tests/kit/RandomBytes.h"
#include "tests/kit/Slowdown.h"

namespace {

using namespace updatertest;
using std::chrono::milliseconds;
using testkit::FaultReply;

// The first package arrives late, so the later ones are downloaded by the time it is staged.
const milliseconds kFirstLate(600 * testkit::kSanitizerSlowdown);

class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override { world.setPackagedSign("abc 1"); }

    // Package "p<serial>.zip": its own "f<serial>.txt" and a "same.txt" every package rewrites.
    zant::ResTask package(int serial) {
        return world.addPackage(serial, "p" + std::to_string(serial) + ".zip",
                                {{"f" + std::to_string(serial) + ".txt", "contents of " + std::to_string(serial)},
                                 {"same.txt", "from " + std::to_string(serial)}});
    }
    // Serves the list and the archives, the first one late.
    bool run(const std::vector<zant::ResTask>& tasks, const std::vector<std::string>& archives) {
        server.route("/list.json", FaultReply::ok(UpdaterWorld::listJson("abc", tasks)));
        for (size_t i = 0; i < tasks.size(); ++i)
            server.route("/" + tasks[i].name,
                         i == 0 ? FaultReply::ok(archives[i]).after(kFirstLate) : FaultReply::ok(archives[i]));
        return world.run(server.url("/list.json"));
    }
    std::string bytesOf(const zant::ResTask& task) { return testkit::readFile(world.serverDir() + task.name); }
    // Where the first debug line from line "from" on holding fragment is; the line count when
    // there is none.
    size_t lineOf(const std::string& fragment, size_t from = 0) const {
        const std::vector<std::string> lines = output.debug();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos)
                return i;
        return lines.size();
    }
    void expectNoStagingFolders() {
        for (const char* folder : {"auc/Staging", "auc/Staging.held", "auc/Staging.next"})
            EXPECT_FALSE(exists(world.writable() + folder)) << folder;
    }

    UpdaterWorld world;
    testkit::FaultServer server;
    OutputCapture output;
};

TEST_F(ApplyTest, NextPackageIsUnpackedBeforeTheStagedOneIsApplied) {
    const std::vector<zant::ResTask> tasks = {package(2), package(3), package(4)};
    ASSERT_TRUE(run(tasks, {bytesOf(tasks[0]), bytesOf(tasks[1]), bytesOf(tasks[2])}));
    EXPECT_EQ(world.lastTerminal(), "ok");
    const std::vector<std::string> order = {"unzip 'p2.zip'", "unzip 'p3.zip'",           "move 'p2.zip' into place",
                                            "unzip 'p4.zip'", "move 'p3.zip' into place", "move 'p4.zip' into place",
                                            "update to sn 4"};
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(lineOf(order[i - 1]), lineOf(order[i])) << order[i - 1] << " before " << order[i];
    for (const char* trace : {"UNZIP sn=2 p2.zip", "UNZIP sn=3 p3.zip", "UNZIP sn=4 p4.zip"})
        EXPECT_EQ(countOf(output.traces(), trace), 1u) << trace;
    EXPECT_EQ(contentsOf(world.resourcesDir()), (Files{{"f2.txt", "contents of 2"},
                                                       {"f3.txt", "contents of 3"},
                                                       {"f4.txt", "contents of 4"},
                                                       {"same.txt", "from 4"}}));
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "LocalResSignSn"), "abc 4");
    EXPECT_TRUE(testkit::readTree(world.downloadsDir()).empty());
    expectNoStagingFolders();
    // The package reported and the bytes unpacked never go back, and end complete.
    const std::vector<UnzipReport>& reports = world.delegate.unzip;
    ASSERT_FALSE(reports.empty());
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_LE(reports[i - 1].packageIndex, reports[i].packageIndex);
        EXPECT_LE(reports[i - 1].unpacked, reports[i].unpacked);
        EXPECT_LE(reports[i].unpacked, reports[i].total);
    }
    EXPECT_EQ(reports.back().packageIndex, 3);
    EXPECT_EQ(reports.back().unpacked, reports.back().total);
}

struct FaultCase {
    const char* name;
    bool secondBroken; // the second archive is not a zip (its digest is right)
    const char* taken; // a folder under W/auc/ that takes a name the apply writes; empty: none
    const char* terminal;
    const char* serial; // the state file afterwards; empty: none
    bool firstApplied;
    bool secondUnpacked; // before the first one's move into place
};

// Either fault ends the update at once with the package's own error; the staging folders go, and
// what was not applied stays in the downloads folder, but a package that cannot be unpacked.
TEST_F(ApplyTest, FaultOnEitherSideOfTheOverlap) {
    const FaultCase cases[] = {
        // The first package is whole when the second fails: it is applied first.
        {"second unpack fails", true, "", "error 3 p3.zip", "abc 2", true, true},
        // The journal's name is taken when the first package moves into place.
        {"first apply fails after the second unpacked", false, "ApplyJournal/x", "error 3 p2.zip", "", false, true},
        // The new serial cannot be written: the second package is not unpacked at all.
        {"first apply cannot begin", false, "Resources/LocalResSignSn.tmp/x", "error 3 p2.zip", "", false, false},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::removeTree(world.writable() + "auc");
        if (*c.taken) {
            ASSERT_TRUE(cocos2d::FileUtils::getInstance()->createDirectory(world.writable() + "auc/" + c.taken));
        }
        const zant::ResTask first = package(2);
        const std::string secondBytes = c.secondBroken ? testkit::randomBytes(4000, 4) : bytesOf(package(3));
        const zant::ResTask second = UpdaterWorld::entryFor(3, "p3.zip", secondBytes);
        const size_t linesBefore = output.debug().size();
        ASSERT_TRUE(run({first, second}, {bytesOf(first), secondBytes}));
        EXPECT_EQ(world.lastTerminal(), c.terminal);
        world.settle();
        EXPECT_EQ(world.delegate.terminal.size(), 1u) << "one error only";
        const size_t unzipped = lineOf("unzip 'p3.zip'", linesBefore);
        EXPECT_EQ(unzipped < lineOf("move 'p2.zip' into place", linesBefore), c.secondUnpacked);
        EXPECT_EQ(unzipped < output.debug().size(), c.secondUnpacked);
        const std::string state = world.resourcesDir() + "LocalResSignSn";
        EXPECT_EQ(exists(state) ? testkit::readFile(state) : "", c.serial);
        EXPECT_EQ(exists(world.resourcesDir() + "f2.txt"), c.firstApplied);
        EXPECT_FALSE(exists(world.resourcesDir() + "f3.txt"));
        EXPECT_EQ(exists(world.downloadsDir() + "p2.zip"), !c.firstApplied);
        EXPECT_EQ(exists(world.downloadsDir() + "p3.zip"), !c.secondBroken);
        EXPECT_EQ(lineOf("unzip err: 'p3.zip'\n", linesBefore) < output.debug().size(), c.secondBroken);
        expectNoStagingFolders();
        world.delegate.terminal.clear();
    }
}

// A crash while a package waited aside, or while the next one waited for the apply: neither folder
// is journaled, so a start removes both, and finishes a journaled apply beside them.
TEST_F(ApplyTest, StartRemovesTheFoldersBesideTheStagingFolder) {
    for (const bool journaled : {false, true}) {
        SCOPED_TRACE(journaled ? "journaled apply" : "no journal");
        testkit::removeTree(world.writable() + "auc");
        const std::string auc = world.writable() + "auc/";
        UpdaterWorld::writeFile(auc + "Staging.held/src/held.lua", "held");
        UpdaterWorld::writeFile(auc + "Staging.next/src/next.lua", "next");
        UpdaterWorld::writeFile(auc + "Staging/src/staged.lua", "staged");
        world.setLocalState("abc 2");
        if (journaled)
            UpdaterWorld::writeFile(auc + "ApplyJournal", "abc 3\np3.zip");
        zant::recoverInterruptedApply(zant::currentApplyPlace());
        expectNoStagingFolders();
        EXPECT_FALSE(exists(auc + "ApplyJournal"));
        const Files expected = journaled ? Files{{"src/staged.lua", "staged"}, {"LocalResSignSn", "abc 3"}}
                                         : Files{{"LocalResSignSn", "abc 2"}};
        EXPECT_EQ(testkit::readTree(world.resourcesDir()), expected);
    }
}

} // namespace
