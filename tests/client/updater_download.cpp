// The download and unpack threads against real peers: nginx (HTTPS, Range) and the fault server.
#include "tests/client/updater_support.h"

#include "client/updater/ZipEntryInflater.h"
#include "tests/kit/FaultServer.h"
#include "tests/kit/HostileZip.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/RandomBytes.h"
#include "tests/kit/Slowdown.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

using namespace updatertest;
using std::chrono::milliseconds;
using testkit::FaultReply;
using testkit::randomBytes;

// Where the first entry's data starts: after the 30-byte local header, its name and extra field.
size_t dataOffset(const std::string& zip) {
    auto word = [&](size_t at) { return size_t(uint8_t(zip[at])) | size_t(uint8_t(zip[at + 1])) << 8; };
    return 30 + word(26) + word(28);
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override { world.setPackagedSign("abc 1"); }

    // Package "p<serial>.zip" holding one file "f<serial>.txt" (and any extra files).
    zant::ResTask package(int serial, Files files = {}) {
        files["f" + std::to_string(serial) + ".txt"] = "contents of " + std::to_string(serial);
        expected.insert(files.begin(), files.end());
        return world.addPackage(serial, "p" + std::to_string(serial) + ".zip", files);
    }
    std::string bytesOf(const zant::ResTask& task) { return testkit::readFile(world.serverDir() + task.name); }
    // Serves the list and the packages from the fault server, each package with its own reply.
    void serve(const std::vector<zant::ResTask>& tasks, const std::vector<FaultReply>& replies) {
        server.route("/list.json", FaultReply::ok(UpdaterWorld::listJson("abc", tasks)));
        for (size_t i = 0; i < tasks.size(); ++i)
            server.route("/" + tasks[i].name, replies[i]);
    }
    size_t requestsFor(const std::string& path) { return countOf(server.requests(), path); }
    bool runFaultServer(milliseconds timeout = milliseconds(20000), int connectTimeout = -1) {
        return world.run(server.url("/list.json"), timeout, connectTimeout);
    }
    size_t indexOf(const std::vector<std::string>& lines, const std::string& fragment) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos)
                return i;
        return lines.size();
    }

    UpdaterWorld world;
    testkit::FaultServer server;
    OutputCapture output;
    testkit::LogCapture log;
    Files expected;
};

struct ThreadCase {
    int tasks;
    int threads;
};

// Every package answer waits 300 ms, so all threads hold a connection at the same time.
TEST_F(DownloadTest, ThreadsFollowTheTaskCountUpToEight) {
    for (ThreadCase c : {ThreadCase{3, 3}, ThreadCase{12, 8}}) {
        SCOPED_TRACE(c.tasks);
        testkit::FaultServer counting;
        std::vector<zant::ResTask> tasks;
        for (int serial = 2; serial < 2 + c.tasks; ++serial)
            tasks.push_back(package(serial));
        counting.route("/list.json", FaultReply::ok(UpdaterWorld::listJson("abc", tasks)));
        for (const zant::ResTask& task : tasks)
            counting.route("/" + task.name,
                           FaultReply::ok(bytesOf(task)).after(milliseconds(300 * testkit::kSanitizerSlowdown)));
        ASSERT_TRUE(world.run(counting.url("/list.json")));
        EXPECT_EQ(world.lastTerminal(), "ok");
        EXPECT_EQ(counting.maxConcurrent(), c.threads);
        EXPECT_TRUE(log.contains("start " + std::to_string(c.threads) + " luong tai song song cho " +
                                 std::to_string(c.tasks) + " file"));
        EXPECT_EQ(contentsOf(world.resourcesDir()), expected);
        EXPECT_EQ(testkit::readFile(world.resourcesDir() + "LocalResSignSn"), "abc " + std::to_string(1 + c.tasks));
        // Progress ends complete and never runs past the total.
        const auto& progress = world.delegate.progress;
        ASSERT_FALSE(progress.empty());
        for (const auto& report : progress)
            EXPECT_LE(report.second, report.first);
        EXPECT_EQ(progress.back().first, progress.back().second);
        EXPECT_EQ(world.delegate.unzip.back().packageIndex, c.tasks);
        EXPECT_EQ(world.delegate.unzip.back().unpacked, world.delegate.unzip.back().total);
        testkit::removeTree(world.writable() + "auc");
        expected.clear();
    }
}

TEST_F(DownloadTest, LaterPackageDownloadedFirstIsStillUnpackedAfterTheEarlierOne) {
    const zant::ResTask first = package(2, {{"same.txt", "from 2"}});
    const zant::ResTask second = package(3, {{"same.txt", "from 3"}});
    serve({first, second}, {FaultReply::ok(bytesOf(first)).after(milliseconds(600)), FaultReply::ok(bytesOf(second))});
    ASSERT_TRUE(runFaultServer());
    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "same.txt"), "from 3");
    const std::vector<std::string> traces = output.traces();
    EXPECT_LT(indexOf(traces, "OK  sn=3"), indexOf(traces, "OK  sn=2"));
    EXPECT_LT(indexOf(traces, "UNZIP sn=2"), indexOf(traces, "UNZIP sn=3"));
    EXPECT_LT(indexOf(traces, "UNZIP sn=3"), traces.size());
}

// The earlier package fails after the later one is in: nothing of the later one is unpacked, its
// file waits in the downloads folder, and the retry takes it without asking again.
TEST_F(DownloadTest, FailureOfAnEarlierPackageKeepsTheLaterOneForTheRetry) {
    const zant::ResTask first = package(2);
    const zant::ResTask second = package(3);
    serve({first, second}, {FaultReply::withStatus(404).after(milliseconds(600)), FaultReply::ok(bytesOf(second))});
    ASSERT_TRUE(runFaultServer());
    EXPECT_EQ(world.delegate.terminal, std::vector<std::string>{"error 1 22,404"});
    EXPECT_TRUE(exists(world.downloadsDir() + "p3.zip"));
    EXPECT_FALSE(exists(world.resourcesDir() + "f3.txt"));
    EXPECT_FALSE(exists(world.resourcesDir() + "LocalResSignSn"));
    EXPECT_TRUE(contains(output.debug(), "Download err EC:22 RC:404 URL:" + server.url("/p2.zip")));

    server.route("/p2.zip", FaultReply::ok(bytesOf(first)));
    ASSERT_TRUE(runFaultServer());
    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_TRUE(contains(output.traces(), "REUSE sn=3 (md5 ok)"));
    EXPECT_TRUE(contains(output.debug(), "reuse 'p3.zip' (md5 ok, khoi tai lai)"));
    EXPECT_EQ(requestsFor("/p3.zip"), 1u);
    EXPECT_EQ(contentsOf(world.resourcesDir()), expected);
}

// A partial file of 1,000 bytes: the request asks from byte 1000, and progress counts those bytes
// as done while the rest is on its way.
TEST_F(DownloadTest, PartialFileIsResumedWithARangeRequest) {
    const zant::ResTask task = package(2, {{"noise.bin", randomBytes(60000, 2)}});
    const std::string bytes = bytesOf(task);
    UpdaterWorld::writeFile(world.downloadsDir() + "p2.zip.temp", bytes.substr(0, 1000));
    serve({task}, {FaultReply::ok(bytes).after(milliseconds(800))});

    world.delegate.worker.reset(new zant::ResUpdater(&world.delegate, server.url("/list.json")));
    world.delegate.worker->start();
    ASSERT_TRUE(world.stepUntil([&] { return requestsFor("/p2.zip") > 0; }, milliseconds(5000)));
    world.delegate.worker->reportProgress();
    EXPECT_EQ(world.delegate.progress.back(), std::make_pair(task.size, int64_t(1000)));
    ASSERT_TRUE(world.stepUntil([&] { return !world.delegate.terminal.empty(); }, milliseconds(10000)));

    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_EQ(server.requests().back(), "/p2.zip range=1000");
    EXPECT_EQ(contentsOf(world.resourcesDir()), expected);
    EXPECT_FALSE(exists(world.downloadsDir() + "p2.zip.temp"));
}

struct FailureCase {
    const char* name;
    FaultReply reply;
    long long partialBefore; // bytes of the partial file before; 0: none
    const char* terminal;
    long long partialAfter; // -1: removed
};

TEST_F(DownloadTest, TransferFailuresWithTheirTextsAndPartialFiles) {
    const zant::ResTask task = package(2, {{"noise.bin", randomBytes(20000, 3)}});
    const std::string bytes = bytesOf(task);
    const long long half = static_cast<long long>(bytes.size() / 2);
    const FailureCase cases[] = {
        {"404", FaultReply::withStatus(404, "missing"), 0, "error 1 22,404", -1},
        {"500", FaultReply::withStatus(500, "broken"), 0, "error 1 22,500", -1},
        {"body cut halfway", FaultReply::cutHalf(bytes), 0, "error 1 18,200", half},
        {"resumed body cut", FaultReply::cutHalf(bytes), 1000, "error 1 18,206",
         1000 + (static_cast<long long>(bytes.size()) - 1000) / 2},
        {"Range ignored", FaultReply::ignoringRange(bytes), 1000, "error 1 33,200", -1},
        // A 416 without Content-Range: libcurl does not fail the transfer itself (nginx's 416 makes
        // it fail with code 22; see below), the status alone makes it an error.
        {"416", FaultReply::withStatus(416), 1000, "error 1 0,416", -1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::removeTree(world.writable() + "auc");
        if (c.partialBefore > 0)
            UpdaterWorld::writeFile(world.downloadsDir() + "p2.zip.temp",
                                    bytes.substr(0, static_cast<size_t>(c.partialBefore)));
        serve({task}, {c.reply});
        ASSERT_TRUE(runFaultServer());
        EXPECT_EQ(world.delegate.terminal, std::vector<std::string>{c.terminal});
        EXPECT_EQ(sizeOf(world.downloadsDir() + "p2.zip.temp"), c.partialAfter);
        EXPECT_FALSE(exists(world.downloadsDir() + "p2.zip"));
        world.delegate.terminal.clear();
    }
}

// nginx's own answers: a missing package, and a resume beyond the end of the file (416).
TEST_F(DownloadTest, NginxNotFoundAndRangeNotSatisfiable) {
    zant::ResTask missing = package(2);
    ::unlink((world.serverDir() + missing.name).c_str());
    world.writeList("abc", {missing});
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    EXPECT_EQ(world.lastTerminal(), "error 1 22,404");

    zant::ResTask shorter = package(3);
    shorter.size = 5000; // the list says more than the server has
    world.writeList("abc", {shorter});
    UpdaterWorld::writeFile(world.downloadsDir() + "p3.zip.temp", std::string(1000, 'x'));
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    EXPECT_EQ(world.lastTerminal(), "error 1 22,416");
    EXPECT_FALSE(exists(world.downloadsDir() + "p3.zip.temp"));
}

TEST_F(DownloadTest, LowerCaseDigestInTheListIsAMismatch) {
    zant::ResTask task = package(2);
    for (char& c : task.md5)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    world.writeList("abc", {task});
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    EXPECT_EQ(world.lastTerminal(), "error 2 ");
    EXPECT_FALSE(exists(world.downloadsDir() + "p2.zip"));
    EXPECT_TRUE(contains(output.debug(), "md5 err: 'p2.zip'\n"));
}

// Damaged archives whose digest the list gives correctly: unpacking fails, the package goes,
// the serial stays.
TEST_F(DownloadTest, DamagedArchiveWithTheRightDigestFailsTheUnpack) {
    const std::string text(50000, 'z');
    world.addArchive(2, "p2.zip", {{"big.txt", text}});
    std::string flipped = testkit::readFile(world.serverDir() + "p2.zip");
    flipped[dataOffset(flipped) + 20] ^= 0x55;
    world.addArchive(2, "p2.zip", {{"big.txt", text}}, true);
    std::string stored = testkit::readFile(world.serverDir() + "p2.zip");
    stored[dataOffset(stored) + 100] = 'y'; // stored data changed: only the CRC can tell
    const std::pair<const char*, std::string> archives[] = {
        {"not a zip", randomBytes(4000, 4)},
        {"deflated data damaged", flipped},
        {"stored data damaged", stored},
        {"cut short", flipped.substr(0, flipped.size() / 2)},
    };
    for (const auto& archive : archives) {
        SCOPED_TRACE(archive.first);
        testkit::removeTree(world.writable() + "auc");
        testkit::writeFileAtomically(world.serverDir() + "p2.zip", archive.second);
        world.writeList("abc", {UpdaterWorld::entryFor(2, "p2.zip", archive.second)});
        ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
        EXPECT_EQ(world.lastTerminal(), "error 3 p2.zip");
        EXPECT_FALSE(exists(world.downloadsDir() + "p2.zip"));
        EXPECT_FALSE(exists(world.resourcesDir() + "LocalResSignSn"));
        EXPECT_TRUE(contains(output.debug(), "unzip err: 'p2.zip'\n"));
    }
}

struct TwoFailuresCase {
    const char* name;
    milliseconds secondAnswer;
    size_t mostLines; // of "Download err": the second failure is logged only when its answer is
                      // read before libcurl's next progress call sees the first one's cancel
};

// The first failure wins: one error, one "!! ERR". A transfer still waiting for its answer then
// ends quietly at libcurl's next progress call, so an answer held back is never logged.
TEST_F(DownloadTest, TwoFailuresAtOnceGiveOneError) {
    const TwoFailuresCase cases[] = {
        {"both answers at once", milliseconds(300), 2},
        {"second answer held back", milliseconds(60000), 1},
    };
    const zant::ResTask first = package(2);
    const zant::ResTask second = package(3);
    for (const TwoFailuresCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t terminals = world.delegate.terminal.size();
        const size_t lines = countOf(output.debug(), "Download err EC:22");
        const size_t errors = countOf(output.traces(), "!! ERR eid=");
        testkit::FaultServer failing;
        failing.route("/list.json", FaultReply::ok(UpdaterWorld::listJson("abc", {first, second})));
        failing.route("/p2.zip", FaultReply::withStatus(404).after(milliseconds(300)));
        failing.route("/p3.zip", FaultReply::withStatus(500).after(c.secondAnswer));
        ASSERT_TRUE(world.run(failing.url("/list.json")));
        world.settle(milliseconds(500));
        ASSERT_EQ(world.delegate.terminal.size(), terminals + 1);
        EXPECT_EQ(world.lastTerminal().compare(0, 10, "error 1 22"), 0) << world.lastTerminal();
        EXPECT_EQ(countOf(output.traces(), "!! ERR eid="), errors + 1);
        const size_t logged = countOf(output.debug(), "Download err EC:22") - lines;
        EXPECT_GE(logged, 1u);
        EXPECT_LE(logged, c.mostLines);
    }
    EXPECT_FALSE(contains(output.debug(), "Download err EC:42"));
    EXPECT_FALSE(contains(output.traces(), "!! ResUpdater huy khi worker chua thoat het"));
}

// A big package served slowly: deleting the worker stops the transfer at libcurl's next progress
// call, reports nothing, and keeps the partial file for resuming.
TEST_F(DownloadTest, DeletingTheWorkerMidTransferReportsNothingAndKeepsThePartialFile) {
    const std::string bytes = randomBytes(30 * 1024 * 1024, 5);
    testkit::writeFileAtomically(world.serverDir() + "big.zip", bytes);
    world.writeList("abc", {UpdaterWorld::entryFor(2, "big.zip", bytes)});
    testkit::Nginx& nginx = world.nginx("limit_rate 2m;");
    world.delegate.worker.reset(new zant::ResUpdater(&world.delegate, nginx.httpsUrl("/list.json")));
    world.delegate.worker->start();
    const std::string partial = world.downloadsDir() + "big.zip.temp";
    ASSERT_TRUE(world.stepUntil([&] { return sizeOf(partial) > 100000; }, milliseconds(10000)));

    const auto start = std::chrono::steady_clock::now();
    world.delegate.worker.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2000));
    world.settle();
    EXPECT_TRUE(world.delegate.terminal.empty());
    const long long kept = sizeOf(partial);
    EXPECT_GT(kept, 100000);
    EXPECT_LT(kept, static_cast<long long>(bytes.size()));
    EXPECT_FALSE(contains(output.traces(), "!! ResUpdater huy khi worker chua thoat het"));
    world.settle(milliseconds(300));
    EXPECT_EQ(sizeOf(partial), kept);
}

// The package answer sends the download to a TLS port that never answers the handshake.
TEST_F(DownloadTest, StalledTlsHandshakeEndsAtTheConnectLimitOrWhenDeleted) {
    testkit::FaultServer silent;
    silent.silenceEveryConnection();
    const zant::ResTask task = package(2);
    serve({task}, {FaultReply::redirect("https://127.0.0.1:" + std::to_string(silent.port()) + "/p2.zip")});

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(runFaultServer(milliseconds(10000), 2));
    EXPECT_EQ(world.lastTerminal().compare(0, 11, "error 1 28,"), 0) << world.lastTerminal();
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(5000));

    world.delegate.worker.reset(new zant::ResUpdater(&world.delegate, server.url("/list.json")));
    world.delegate.worker->start();
    world.settle(milliseconds(700));
    const auto deleting = std::chrono::steady_clock::now();
    world.delegate.worker.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - deleting, milliseconds(2500));
    world.settle();
    EXPECT_EQ(world.delegate.terminal.size(), 1u);
}

// Entries that would land outside the Resources folder fail the package; nothing is written
// anywhere else under the writable path (or at an absolute path).
TEST_F(DownloadTest, EntriesLeavingTheResourcesFolderAreRefused) {
    const std::string absolute = world.writable() + "absolute.txt";
    const std::string hostile[] = {
        "../escape.txt",
        "../../escape.txt",
        absolute,
        "C:/drive.txt",
        "c:drive.txt",
        "a/../../escape.txt",
        "dir\\..\\..\\escape.txt",
        "..\\escape.txt",
        "ok/..",
        std::string(600, 'n') + ".txt",
    };
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name.substr(0, 40));
        testkit::removeTree(world.writable() + "auc");
        world.addArchive(2, "p2.zip", {{"first.txt", "1"}, {name, "escaped"}});
        world.writeList("abc", {UpdaterWorld::entryFor(2, "p2.zip", testkit::readFile(world.serverDir() + "p2.zip"))});
        ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
        EXPECT_EQ(world.lastTerminal(), "error 3 p2.zip");
        EXPECT_TRUE(contains(output.debug(), "can not read file info\n"));
        for (const auto& file : testkit::readTree(world.writable()))
            EXPECT_EQ(file.first.compare(0, 14, "auc/Resources/"), 0) << file.first;
        EXPECT_FALSE(exists(absolute));
        EXPECT_FALSE(exists(world.writable() + "auc/escape.txt"));
    }
}

TEST_F(DownloadTest, FoldersAndNestedEntriesAreCreated) {
    world.addArchive(2, "p2.zip", {{"empty/", ""}, {"a/b/c.txt", "deep"}, {"win\\style.txt", "w"}});
    world.writeList("abc", {UpdaterWorld::entryFor(2, "p2.zip", testkit::readFile(world.serverDir() + "p2.zip"))});
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_TRUE(exists(world.resourcesDir() + "empty/"));
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "a/b/c.txt"), "deep");
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "win/style.txt"), "w");
}

// A full disk, made by a file size limit on this process: the write fails, the package fails with
// its name, nothing of it reaches the resources, and the serial stays at the last complete package.
TEST_F(DownloadTest, FullDiskDuringUnpackFailsThePackage) {
    const zant::ResTask fine = package(2);
    const zant::ResTask full = package(3, {{"big.bin", std::string(1 << 20, '\0')}});
    world.writeList("abc", {fine, full});
    const std::string listUrl = world.nginx().httpsUrl("/list.json");
    rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 256 * 1024;
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ended = world.run(listUrl);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, previousHandler);
    ASSERT_TRUE(ended);
    EXPECT_EQ(world.lastTerminal(), "error 3 p3.zip");
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "LocalResSignSn"), "abc 2");
    EXPECT_FALSE(exists(world.resourcesDir() + "big.bin"));
    EXPECT_FALSE(exists(world.resourcesDir() + "f3.txt"));
    EXPECT_FALSE(exists(world.writable() + "auc/Staging"));
    EXPECT_TRUE(contains(output.debug(), "can not write destination file " + world.writable() + "auc/Staging/"));
}

// Each download thread keeps its connection from one package to the next, over HTTP/2 where the
// server offers it: twelve packages on eight threads take fewer connections than packages.
TEST_F(DownloadTest, ThreadsKeepTheirConnectionsOverHttp2) {
    std::vector<zant::ResTask> tasks;
    for (int serial = 2; serial < 14; ++serial)
        tasks.push_back(package(serial));
    world.writeList("abc", tasks);
    testkit::Nginx http2(world.serverDir(), std::string(), true);
    ASSERT_TRUE(world.run(http2.httpsUrl("/list.json")));
    EXPECT_EQ(world.lastTerminal(), "ok");
    for (const auto& file : expected)
        EXPECT_EQ(testkit::readFile(world.resourcesDir() + file.first), file.second) << file.first;

    std::set<std::string> connections;
    size_t packages = 0;
    std::istringstream lines(http2.timedLog());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string end, took, status, bytes, connection, method, path, protocol;
        fields >> end >> took >> status >> bytes >> connection >> method >> path >> protocol;
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".zip") == 0) {
            ++packages;
            connections.insert(connection);
            EXPECT_EQ(protocol, "HTTP/2.0") << line;
        }
    }
    EXPECT_EQ(packages, tasks.size());
    EXPECT_LT(connections.size(), tasks.size());
}

// An entry too large to inflate whole streams through the zip reader instead, beside small
// entries inflated whole; both arrive as they were packed.
TEST_F(DownloadTest, EntryAboveTheWholeEntryLimitStreams) {
    std::string large(zant::ZipEntryInflater::kWholeEntryLimit + 4097, 'z');
    large[12345] = 'a';
    large.back() = 'b';
    const zant::ResTask task = package(2, {{"big/large.bin", large}, {"small.txt", "small"}});
    world.writeList("abc", {task});
    // Writing and flushing 64 MiB takes its time on a busy disk.
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json"), milliseconds(60000 * testkit::kSanitizerSlowdown)));
    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_TRUE(testkit::readFile(world.resourcesDir() + "big/large.bin") == large);
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "small.txt"), "small");
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "LocalResSignSn"), "abc 2");
}

// The state file cannot be replaced: the package fails (not a silent success), the serial stays,
// and the package stays for the retry.
TEST_F(DownloadTest, StateFileThatCannotBeWrittenFailsThePackage) {
    const zant::ResTask task = package(2);
    world.writeList("abc", {task});
    ASSERT_TRUE(cocos2d::FileUtils::getInstance()->createDirectory(world.resourcesDir() + "LocalResSignSn.tmp/x"));
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    EXPECT_EQ(world.lastTerminal(), "error 3 p2.zip");
    EXPECT_FALSE(exists(world.resourcesDir() + "LocalResSignSn"));
    EXPECT_TRUE(exists(world.downloadsDir() + "p2.zip"));

    testkit::removeTree(world.resourcesDir() + "LocalResSignSn.tmp");
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "LocalResSignSn"), "abc 2");
    EXPECT_FALSE(exists(world.resourcesDir() + "LocalResSignSn.tmp"));
}

// Files already in the downloads folder: a complete package or a complete partial file with the
// right digest is taken without a request; a wrong one is fetched again from byte 0.
TEST_F(DownloadTest, CompleteFilesLeftInTheDownloadsFolderAreReused) {
    const zant::ResTask task = package(2);
    const std::string bytes = bytesOf(task);
    serve({task}, {FaultReply::ok(bytes)});
    const struct {
        const char* file;
        std::string contents;
        size_t requests;
        const char* trace;
    } cases[] = {
        {"p2.zip", bytes, 0, "REUSE sn=2 (md5 ok)"},
        {"p2.zip.temp", bytes, 0, "REUSE sn=2 (.temp md5 ok)"},
        {"p2.zip", std::string(bytes.size(), 'x'), 1, "OK  sn=2 (tai xong+md5)"},
        {"p2.zip.temp", std::string(bytes.size(), 'x'), 1, "OK  sn=2 (tai xong+md5)"},
        {"p2.zip.temp", bytes + "more", 1, "OK  sn=2 (tai xong+md5)"},
    };
    size_t before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.contents.size()));
        testkit::removeTree(world.writable() + "auc");
        UpdaterWorld::writeFile(world.downloadsDir() + c.file, c.contents);
        ASSERT_TRUE(runFaultServer());
        EXPECT_EQ(world.lastTerminal(), "ok");
        EXPECT_EQ(requestsFor("/p2.zip") - before, c.requests);
        EXPECT_EQ(server.requests().back(), c.requests ? "/p2.zip" : "/list.json");
        EXPECT_TRUE(contains(output.traces(), c.trace));
        EXPECT_EQ(contentsOf(world.resourcesDir()), expected);
        before = requestsFor("/p2.zip");
    }
}

// An empty file is no package, even when the list gives the empty file's digest: it is fetched.
TEST_F(DownloadTest, EmptyFileInTheDownloadsFolderIsNotReused) {
    const zant::ResTask task = UpdaterWorld::entryFor(2, "p2.zip", "");
    serve({task}, {FaultReply::ok("")});
    UpdaterWorld::writeFile(world.downloadsDir() + "p2.zip", "");
    ASSERT_TRUE(runFaultServer());
    EXPECT_EQ(requestsFor("/p2.zip"), 1u);
    EXPECT_FALSE(contains(output.traces(), "REUSE"));
}

// A body longer than the list declares (an endless one too, also after a resume) stops at the first
// block beyond the declared size: nothing of it is kept, and the package fails like a wrong digest.
TEST_F(DownloadTest, BodyLongerThanTheListDeclaresIsCutAndRemoved) {
    const zant::ResTask real = package(2, {{"noise.bin", randomBytes(20000, 6)}});
    const std::string bytes = bytesOf(real);
    const struct {
        const char* name;
        int64_t declared;
        FaultReply reply;
        size_t partialBefore;
    } cases[] = {
        {"declared 0", 0, FaultReply::ok(bytes), 0},
        {"one byte more than declared", real.size - 1, FaultReply::ok(bytes), 0},
        {"endless", real.size, FaultReply::endless(), 0},
        {"endless after a resume", real.size, FaultReply::endless(), 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::removeTree(world.writable() + "auc");
        if (c.partialBefore > 0)
            UpdaterWorld::writeFile(world.downloadsDir() + "p2.zip.temp", bytes.substr(0, c.partialBefore));
        zant::ResTask task = real;
        task.size = c.declared;
        serve({task}, {c.reply});
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(runFaultServer());
        EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(10000));
        EXPECT_EQ(world.delegate.terminal, std::vector<std::string>{"error 2 "});
        EXPECT_FALSE(exists(world.downloadsDir() + "p2.zip.temp"));
        EXPECT_FALSE(exists(world.downloadsDir() + "p2.zip"));
        EXPECT_TRUE(contains(output.debug(), "size err: 'p2.zip' is longer than " + std::to_string(c.declared)));
        world.delegate.terminal.clear();
    }
}

// A package's redirect must keep to https, for a fresh download and for a resumed one: the
// plain-HTTP target hears nothing.
TEST_F(DownloadTest, RedirectToPlainHttpIsRefused) {
    const zant::ResTask task = package(2);
    testkit::FaultServer plain;
    plain.route("/p2.zip", FaultReply::ok(bytesOf(task)));
    serve({task}, {FaultReply::redirect(plain.url("/p2.zip"))});
    for (size_t partial : {size_t(0), size_t(100)}) {
        SCOPED_TRACE(partial);
        testkit::removeTree(world.writable() + "auc");
        if (partial > 0)
            UpdaterWorld::writeFile(world.downloadsDir() + "p2.zip.temp", bytesOf(task).substr(0, partial));
        ASSERT_TRUE(runFaultServer());
        EXPECT_EQ(world.lastTerminal(), "error 1 1,302");
        EXPECT_TRUE(plain.requests().empty());
        EXPECT_FALSE(exists(world.resourcesDir() + "f2.txt"));
    }
}

// Archives whose digest the list gives correctly but whose layout lies: each is refused before
// anything is unpacked (the good first entry does not reach the resources either).
TEST_F(DownloadTest, ArchivesThatLieAreRefusedWithNothingUnpacked) {
    using testkit::RawZipEntry;
    RawZipEntry sharedRecord;
    sharedRecord.name = "a.bin";
    sharedRecord.sharesDataOf = 1;
    RawZipEntry renamed{"a.txt", "1"};
    renamed.centralName = "b.txt";
    RawZipEntry understated{"big.bin", std::string(1 << 20, '\0')};
    understated.declaredSize = 1000;
    RawZipEntry link{"link", "/etc/passwd", false};
    link.unixMode = 0120777;
    const RawZipEntry first{"first.txt", "first"};
    const struct {
        const char* name;
        std::string archive;
        const char* why;
    } cases[] = {
        {"overlapping bomb", testkit::overlappingZipBomb(16 << 20, 8), "can not open downloaded zip file"},
        {"one entry under two records", testkit::rawZip({first, {"a.bin", std::string(5000, 'a')}, sharedRecord}),
         "entries overlap"},
        {"directory and local names differ", testkit::rawZip({first, renamed}), "local header disagrees"},
        {"more data than declared", testkit::rawZip({first, understated}), "can not read zip file big.bin"},
        {"symbolic link", testkit::rawZip({first, link}), "can not read file info"},
        {"traversal", testkit::rawZip({first, {"../escape.txt", "x"}}), "can not read file info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::removeTree(world.writable() + "auc");
        testkit::writeFileAtomically(world.serverDir() + "p2.zip", c.archive);
        world.writeList("abc", {UpdaterWorld::entryFor(2, "p2.zip", c.archive)});
        ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
        EXPECT_EQ(world.lastTerminal(), "error 3 p2.zip");
        EXPECT_TRUE(contains(output.debug(), c.why));
        EXPECT_TRUE(testkit::readTree(world.resourcesDir()).empty());
        EXPECT_FALSE(exists(world.writable() + "auc/Staging"));
        EXPECT_FALSE(exists(world.writable() + "escape.txt"));
    }
    // The line ends at the package's path; the reason has a line of its own.
    const std::vector<std::string> lines = output.debug();
    EXPECT_TRUE(std::count(lines.begin(), lines.end(),
                           "can not open downloaded zip file " + world.downloadsDir() + "p2.zip\n") > 0);
}

// The whole package's declared size against the setting: beyond it the package is refused.
TEST_F(DownloadTest, PackageLargerThanTheUnpackBoundIsRefused) {
    const zant::ResTask task = package(2, {{"a.bin", std::string(3000, 'a')}, {"b.bin", std::string(3000, 'b')}});
    world.writeList("abc", {task});
    zant::ClientSettings::getInstance()->set("updateMaxUnpackedBytes", "5000");
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    zant::ClientSettings::getInstance()->set("updateMaxUnpackedBytes", "6100");
    EXPECT_EQ(world.lastTerminal(), "error 3 p2.zip");
    EXPECT_TRUE(contains(output.debug(), "unpacks to more than 5000 bytes"));
    EXPECT_TRUE(testkit::readTree(world.resourcesDir()).empty());

    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    zant::ClientSettings::getInstance()->resetToDefaults();
    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_EQ(contentsOf(world.resourcesDir()), expected);
}

} // namespace
