// kill -9 of a process in the middle of an update, at several points while it downloads, while it
// unpacks and while it moves a package into place. After each kill, the start's recovery leaves
// the Resources tree exactly as a clean install up to the serial it records (never a mix), and a
// rerun then leaves it byte for byte as a clean install.
//
// The process that is killed is this test program itself, started again to run only the test
// UpdateChild.Run, which does one whole update as the client would and is skipped otherwise.
#include "tests/client/updater_support.h"

#include "client/updater/ResApply.h"
#include "engine/platform/ExecutablePath.h"
#include "tests/kit/ChildProcess.h"
#include "tests/kit/WaitUntil.h"

#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <random>
#include <thread>

namespace {

using namespace updatertest;
using std::chrono::milliseconds;

const char* const kChildVariable = "ZANT_UPDATE_CHILD";

// The child: the folders and list URL come from the file named by the environment variable.
TEST(UpdateChild, Run) {
    const char* config = ::getenv(kChildVariable);
    if (!config)
        GTEST_SKIP() << "runs only as the child of the kill test";
    std::ifstream in(config);
    std::string writable, game, listUrl;
    std::getline(in, writable);
    std::getline(in, game);
    std::getline(in, listUrl);

    zant::ClientSettings::getInstance()->set("patchServerHost", "patch.zant.invalid");
    cocos2d::FileUtils::getInstance()->setWritablePath(writable);
    cocos2d::FileUtils::getInstance()->setSearchPaths({game});
    zant::setTraceObserver([](const std::string& text) { std::fprintf(stderr, "trace: %s\n", text.c_str()); });

    RecordingDelegate delegate;
    delegate.worker.reset(new zant::ResUpdater(&delegate, listUrl));
    delegate.worker->start();
    ASSERT_TRUE(
        testkit::FrameStepper().stepUntil([&] { return !delegate.terminal.empty(); }, std::chrono::seconds(60)));
    std::fprintf(stderr, "RESULT %s\n", delegate.terminal.back().c_str());
    // A run after one that was killed only after its last package has nothing left to do.
    EXPECT_TRUE(delegate.terminal.back() == "ok" || delegate.terminal.back() == "noUpdate");
}

// Five packages of many small files, each also rewriting files that every package holds, so that
// order and completeness both show in the final tree.
class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.setPackagedSign("abc 1");
        std::mt19937 random(7);
        std::vector<zant::ResTask> tasks;
        for (int serial = 2; serial <= 6; ++serial) {
            Files files;
            for (int i = 0; i < 1500; ++i) {
                std::string text(1000 + random() % 2000, '\0');
                for (char& c : text)
                    c = static_cast<char>('a' + random() % 16);
                // Shared and own files interleave in archive (name) order.
                const std::string own = i % 3 == 0 ? "" : "_p" + std::to_string(serial);
                files["d" + std::to_string(i % 10) + "/f" + std::to_string(i) + own + ".txt"] = text;
            }
            tasks.push_back(world.addPackage(serial, "p" + std::to_string(serial) + ".zip", files));
            packages.push_back(files);
        }
        world.writeList("abc", tasks);
        listUrl = world.nginx("limit_rate 1m;").httpsUrl("/list.json");
    }

    // Starts the child on a writable folder; with a marker, kills it (-9) once the marker has
    // appeared in its output and the delay has passed. Returns the child's output.
    std::string runChild(const std::string& writable, const std::string& marker = std::string(),
                         milliseconds delay = milliseconds(0)) {
        testkit::TempFolder scratch("zant-kill");
        const std::string config = scratch.write("config", writable + "\n" + gameFolder() + "\n" + listUrl + "\n");
        const std::string outputFile = scratch.path() + "child.out";
        ::setenv(kChildVariable, config.c_str(), 1);
        testkit::ChildProcess child({cocos2d::executablePath(), "--gtest_filter=UpdateChild.Run"}, outputFile);
        ::unsetenv(kChildVariable);
        if (!marker.empty()) {
            testkit::waitUntil(
                [&] { return testkit::readFile(outputFile).find(marker) != std::string::npos || !child.isRunning(); },
                std::chrono::seconds(30));
            std::this_thread::sleep_for(delay);
            ::kill(child.pid(), SIGKILL);
        }
        EXPECT_TRUE(child.waitForExit(std::chrono::seconds(60)));
        if (marker.empty()) {
            EXPECT_EQ(child.exitCode(), 0) << testkit::readFile(outputFile);
        }
        return testkit::readFile(outputFile);
    }
    std::string gameFolder() { return cocos2d::FileUtils::getInstance()->getSearchPaths().front(); }
    Files cleanInstall() {
        testkit::TempFolder clean("zant-clean");
        runChild(clean.path());
        return testkit::readTree(clean.path() + "auc/Resources/");
    }

    // A clean install's tree after the packages up to serial (1: none).
    Files treeAfter(int serial) const {
        Files tree;
        for (int s = 2; s <= serial; ++s)
            for (const auto& file : packages[static_cast<size_t>(s - 2)])
                tree[file.first] = file.second;
        if (serial >= 2)
            tree["LocalResSignSn"] = "abc " + std::to_string(serial);
        return tree;
    }

    UpdaterWorld world;
    std::string listUrl;
    std::vector<Files> packages; // serials 2..6
};

struct KillPoint {
    const char* marker;
    int delayMs;
};

TEST_F(KillTest, RerunAfterKillEqualsACleanInstall) {
    const Files clean = cleanInstall();
    ASSERT_EQ(clean.at("LocalResSignSn"), "abc 6");
    ASSERT_EQ(clean.size(), 1u + 1500u / 3 + 5u * 1000u);
    ASSERT_TRUE(clean == treeAfter(6));

    // Each scenario kills once or twice in a row on the same folders, then reruns to the end.
    const std::vector<std::vector<KillPoint>> scenarios = {
        {{"trace: GET sn=2", 300}},        // every package partly downloaded
        {{"trace: OK  sn=", 0}},           // one complete, the others partial
        {{"unzip 'p2.zip'", 25}},          // while the first package unpacks
        {{"move 'p3.zip' into place", 0}}, // while files move into the resources
        {{"move 'p2.zip' into place", 3}}, {{"unzip 'p3.zip'", 5}, {"move 'p5.zip' into place", 1}},
    };
    int interrupted = 0;
    for (size_t s = 0; s < scenarios.size(); ++s) {
        SCOPED_TRACE("scenario " + std::to_string(s));
        testkit::TempFolder writable("zant-killed");
        const std::string auc = writable.path() + "auc/";
        const zant::ResApplyPlace place{auc + "Resources/", auc + "Staging/", auc + "ApplyJournal", auc + "Downloads/"};
        for (const KillPoint& point : scenarios[s]) {
            runChild(writable.path(), point.marker, milliseconds(point.delayMs));
            interrupted += exists(place.stagingDir) || exists(place.journalPath);
            // What the next start does first, with or without a network.
            zant::recoverInterruptedApply(place);
            const Files now = testkit::readTree(place.resourcesDir);
            const std::string state = now.count("LocalResSignSn") ? now.at("LocalResSignSn") : "abc 1";
            EXPECT_TRUE(now == treeAfter(std::atoi(state.c_str() + 4)))
                << "after the kill at " << point.marker << " the resources are not those of " << state;
        }
        const std::string rerun = runChild(writable.path());
        EXPECT_TRUE(testkit::readFile(writable.path() + "auc/Resources/LocalResSignSn") == "abc 6") << rerun;
        EXPECT_TRUE(testkit::readTree(writable.path() + "auc/Resources/") == clean)
            << "the Resources tree differs from a clean install";
        EXPECT_TRUE(testkit::readTree(writable.path() + "auc/Downloads/").empty());
        EXPECT_FALSE(exists(place.stagingDir));
        EXPECT_FALSE(exists(place.journalPath));
    }
    ::testing::Test::RecordProperty("interrupted", interrupted);
    EXPECT_GT(interrupted, 0) << "no kill landed inside a package's unpacking or move";
}

} // namespace
