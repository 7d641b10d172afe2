// The worker's first half: URL handling, the sign and serial checks, and every way the resource
// list can fail (all ending in onNoUpdate).
#include "tests/client/updater_support.h"

#include "tests/kit/DeepJson.h"
#include "tests/kit/FaultServer.h"
#include "tests/kit/LogCapture.h"

namespace {

using namespace updatertest;

struct UrlCase {
    const char* url;
    const char* base;
    const char* file;
};

TEST(UpdaterUrl, SplitAtTheLastSeparatorAndMovedToHttpsForThePatchServerOnly) {
    zant::ClientSettings::getInstance()->set("patchServerHost", "patch.test");
    const UrlCase cases[] = {
        {"http://patch.test/res/v2/list.json", "https://patch.test/res/v2/", "list.json"},
        {"HTTP://patch.test/res/list.json", "HTTP://patch.test/res/", "list.json"},
        {"http://other.test/res/list.json", "http://other.test/res/", "list.json"},
        {"http://patch.test.evil/list.json", "http://patch.test.evil/", "list.json"},
        {"https://patch.test/res/list.json", "https://patch.test/res/", "list.json"},
        {"http://patch.test/res/", "https://patch.test/res/", ""},
        {"http://other.test/a\\list.json", "http://other.test/a\\", "list.json"},
        {"list.json", "", "list.json"},
    };
    RecordingDelegate delegate;
    for (const UrlCase& c : cases) {
        zant::ResUpdater worker(&delegate, c.url);
        EXPECT_EQ(worker.getBaseUrl(), c.base) << c.url;
        EXPECT_EQ(worker.getListFileName(), c.file) << c.url;
    }
    std::string exact = "http://patch.test/";
    zant::upgradePatchUrl(exact);
    EXPECT_EQ(exact, "https://patch.test/");
    std::string shorter = "http://patch.test";
    zant::upgradePatchUrl(shorter);
    EXPECT_EQ(shorter, "http://patch.test");
    zant::ClientSettings::getInstance()->resetToDefaults();
}

// Each case starts with a marker file in both Resources and Downloads, so whether the worker wiped
// its caches shows as the markers being there or gone. deleteOnTerminal is off so the worker
// outlives its terminal report and queuedSerials can still read its queue.
class SignTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.delegate.deleteOnTerminal = false;
        UpdaterWorld::writeFile(world.resourcesDir() + "marker.txt", "r");
        UpdaterWorld::writeFile(world.downloadsDir() + "marker.txt", "d");
    }
    bool cachesKept() const {
        // Kept means both markers survived. Removed means both folders are gone, not just the
        // markers.
        return exists(world.resourcesDir() + "marker.txt") && exists(world.downloadsDir() + "marker.txt");
    }
    bool cachesRemoved() const { return !exists(world.resourcesDir()) && !exists(world.downloadsDir()); }
    // A list of empty packages with these serials; the worker's queue shows what it kept.
    void serveList(const std::string& sign, const std::vector<int>& serials) {
        // Each package holds one file f<serial>.txt containing "x", so a serial that reached
        // Resources shows as that file.
        std::vector<zant::ResTask> tasks;
        for (int serial : serials)
            tasks.push_back(world.addPackage(serial, "p" + std::to_string(serial) + ".zip",
                                             {{"f" + std::to_string(serial) + ".txt", "x"}}));
        world.writeList(sign, tasks);
    }
    std::vector<int> queuedSerials() const {
        std::vector<int> serials;
        // This reads the worker after its terminal report, which needs deleteOnTerminal to be
        // false. Otherwise the worker pointer would already be empty.
        for (const zant::ResTask& task : world.delegate.worker->getTasks())
            serials.push_back(task.serial);
        return serials;
    }

    UpdaterWorld world;
    testkit::LogCapture log;
};

// One row of the matrix: the texts of the packaged and local sign files (nullptr leaves the file
// out), whether the caches survive, and the serials the worker must queue.
struct SignCase {
    const char* name;
    const char* packaged; // nullptr: no "rova/ResSignSn"
    const char* local;    // nullptr: no "LocalResSignSn"
    bool kept;
    std::vector<int> queued;
};

TEST_F(SignTest, PackagedAndLocalSerialMatrix) {
    // Traced with the list {5,6,7,8}. Packaged "abc 5" and local "abc 7" share the sign and local
    // is newer, so the state is kept and only 8 is queued. Local "abc 7" against packaged 7 is not
    // beyond it, so the caches go and the real serial is 7, again giving {8}. A different sign or
    // a local text that is not two pieces drops to packaged 5, giving {6,7,8}.
    const SignCase cases[] = {
        {"newer local state survives", "abc 5", "abc 7", true, {8}},
        {"local not beyond packaged: stale", "abc 7", "abc 7", false, {8}},
        {"other local sign: stale", "abc 5", "xyz 9", false, {6, 7, 8}},
        {"three pieces: stale", "abc 5", "abc 9\nextra", false, {6, 7, 8}},
        {"one piece: stale", "abc 5", "abc", false, {6, 7, 8}},
        {"no local state", "abc 5", nullptr, true, {6, 7, 8}},
    };
    // The list and nginx are shared by all rows; only the writable side changes from case to case.
    serveList("abc", {5, 6, 7, 8});
    const std::string url = world.nginx().httpsUrl("/list.json");
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again because the loop's last step removes the whole auc tree together with
        // the markers.
        SetUp();
        world.setPackagedSign(c.packaged);
        if (c.local)
            world.setLocalState(c.local);
        ASSERT_TRUE(world.run(url));
        EXPECT_EQ(world.lastTerminal(), "ok");
        EXPECT_EQ(queuedSerials(), c.queued);
        EXPECT_EQ(exists(world.resourcesDir() + "marker.txt"), c.kept);
        EXPECT_EQ(log.contains("Remove exter caches Resources, Downloads!"), !c.kept);
        log.clear();
        testkit::removeTree(world.writable() + "auc");
    }
}

TEST_F(SignTest, NoneOrUnusablePackagedSignRemovesCachesWithoutAsking) {
    testkit::FaultServer server;
    // Every one of these packaged texts is unusable: "NONE 3", three pieces, an empty file, or no
    // file at all. Each ends in noUpdate with the caches removed. The server only records
    // requests, and the final check proves no request was ever made.
    for (const char* packaged : std::initializer_list<const char*>{"NONE 3", "abc 5 extra", "", nullptr}) {
        SCOPED_TRACE(packaged ? packaged : "(no file)");
        SetUp();
        if (packaged)
            world.setPackagedSign(packaged);
        else
            world.removePackagedSign();
        ASSERT_TRUE(world.run(server.url("/list.json")));
        EXPECT_EQ(world.lastTerminal(), "noUpdate");
        EXPECT_TRUE(cachesRemoved());
        EXPECT_TRUE(log.contains("ResSignSn is 'NONE', no update."));
        testkit::removeTree(world.writable() + "auc");
        log.clear();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SignTest, TasksAreTheElementsAboveTheRealSerialInListOrder) {
    // With packaged serial 5 and the list {3, 9, 6}, the elements above 5 are queued in list
    // order, {9, 6}, not sorted. The recorded remote serial is the last element's (6), not the
    // largest, and that 6 is what LocalResSignSn holds after the update.
    world.setPackagedSign("abc 5");
    serveList("abc", {3, 9, 6});
    ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_EQ(queuedSerials(), (std::vector<int>{9, 6}));
    EXPECT_EQ(world.delegate.worker->getRemoteSerial(), 6);
    EXPECT_TRUE(log.contains("RemoteResSignSn: abc  6"));
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "LocalResSignSn"), "abc 6");
}

TEST_F(SignTest, NothingNewerMeansNoUpdate) {
    world.setPackagedSign("abc 5");
    world.setLocalState("abc 8");
    // Local state 8 is beyond packaged 5. An empty list leaves the remote serial at 0 and {6,7,8}
    // gives 8; neither exceeds 8, so both runs answer noUpdate, keep the caches and log the same
    // line, which is counted twice at the end.
    for (const std::vector<int>& serials : {std::vector<int>{}, std::vector<int>{6, 7, 8}}) {
        serveList("abc", serials);
        ASSERT_TRUE(world.run(world.nginx().httpsUrl("/list.json")));
        EXPECT_EQ(world.lastTerminal(), "noUpdate");
        EXPECT_EQ(world.delegate.worker->getRemoteSerial(), serials.empty() ? 0 : 8);
        EXPECT_TRUE(cachesKept());
    }
    EXPECT_EQ(log.count("resource is the new, no update."), 2u);
}

// The list URL names the patch server over plain HTTP; the worker asks over HTTPS (nginx's TLS
// port, with the test CA) and the whole update goes through.
TEST_F(SignTest, PatchServerListIsFetchedOverHttps) {
    world.setPackagedSign("abc 1");
    serveList("abc", {2});
    const int port = world.nginx().httpsPort();
    // Setting patchServerHost to this host and port makes the plain-http list URL a patch-server
    // URL. The https base URL and the delivered f2.txt show the request went to nginx's TLS port.
    zant::ClientSettings::getInstance()->set("patchServerHost", "127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(world.run("http://127.0.0.1:" + std::to_string(port) + "/list.json"));
    EXPECT_EQ(world.lastTerminal(), "ok");
    EXPECT_EQ(world.delegate.worker->getBaseUrl(), "https://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(testkit::readFile(world.resourcesDir() + "f2.txt"), "x");
}

// One failing answer for list.json: the reply the fault server sends and a fragment the log must
// contain.
struct ListFailure {
    const char* name;
    testkit::FaultReply reply;
    const char* logged;
};

TEST_F(SignTest, EveryListFailureEndsInNoUpdate) {
    world.setPackagedSign("abc 1");
    // md5 is 32 hex characters, so only the field under test is wrong. entry builds one [serial,
    // name, md5, size] element, and list wraps an xlist in an object whose sign matches the
    // packaged "abc".
    const std::string md5(32, 'A');
    auto list = [&](const std::string& xlist) {
        return testkit::FaultReply::ok("{\"sign\":\"abc\",\"xlist\":" + xlist + "}");
    };
    auto entry = [&](const std::string& name) { return "[[2,\"" + name + "\",\"" + md5 + "\",10]]"; };
    const ListFailure failures[] = {
        {"404", testkit::FaultReply::withStatus(404, "{}"), "URL '"},
        {"500", testkit::FaultReply::withStatus(500, "{}"), "rc:500"},
        {"cut body", testkit::FaultReply::cutHalf(entry("a.zip")), "URL '"},
        {"empty body", testkit::FaultReply::ok(""), "list.json jsonerr: 1"},
        {"not JSON", testkit::FaultReply::ok("<html>"), "list.json jsonerr: "},
        {"nested 200000 deep", testkit::FaultReply::ok(testkit::deepJson(200000)), "list.json jsonerr: 16"},
        {"array", testkit::FaultReply::ok("[1,2]"), "remote list.json formate error!"},
        {"no sign", testkit::FaultReply::ok("{\"xlist\":[]}"), "remote list.json formate error!"},
        {"no xlist", testkit::FaultReply::ok("{\"sign\":\"abc\"}"), "remote list.json formate error!"},
        {"xlist object", list("{}"), "remote list.json formate error!"},
        {"sign number", testkit::FaultReply::ok("{\"sign\":5,\"xlist\":[]}"), "remote list.json formate error!"},
        {"three values", list("[[2,\"a.zip\",\"" + md5 + "\"]]"), "remote list.json formate error!"},
        {"five values", list("[[2,\"a.zip\",\"" + md5 + "\",10,1]]"), "remote list.json formate error!"},
        {"serial text", list("[[\"2\",\"a.zip\",\"" + md5 + "\",10]]"), "remote list.json formate error!"},
        {"size negative", list("[[2,\"a.zip\",\"" + md5 + "\",-1]]"), "remote list.json formate error!"},
        {"md5 number", list("[[2,\"a.zip\",5,10]]"), "remote list.json formate error!"},
        {"parent name", list(entry("../a.zip")), "remote list.json formate error!"},
        {"dot dot", list(entry("..")), "remote list.json formate error!"},
        {"dot", list(entry(".")), "remote list.json formate error!"},
        {"folder name", list(entry("sub/a.zip")), "remote list.json formate error!"},
        {"absolute name", list(entry("/tmp/a.zip")), "remote list.json formate error!"},
        {"backslash name", list(entry("..\\\\a.zip")), "remote list.json formate error!"},
        {"control character", list(entry("a\\u0001.zip")), "remote list.json formate error!"},
        {"NUL", list(entry("a\\u0000.zip")), "remote list.json formate error!"},
        {"empty name", list(entry("")), "remote list.json formate error!"},
        {"long name", list(entry(std::string(256, 'n'))), "remote list.json formate error!"},
        {"duplicate names", list("[[2,\"a.zip\",\"" + md5 + "\",10],[3,\"a.zip\",\"" + md5 + "\",10]]"),
         "remote list.json formate error!"},
        {"size beyond the bound", list("[[2,\"a.zip\",\"" + md5 + "\",4294967297]]"),
         "remote list.json formate error!"},
        {"sizes that overflow a sum",
         list("[[2,\"a.zip\",\"" + md5 + "\",9223372036854775807],[3,\"b.zip\",\"" + md5 + "\",9223372036854775807]]"),
         "remote list.json formate error!"},
        {"sign differs", testkit::FaultReply::ok("{\"sign\":\"xyz\",\"xlist\":[]}"), "res sign diff('abc'  'xyz')!"},
    };
    // Each case gets a fresh server so routes from earlier cases cannot answer. The log is cleared
    // so the fragment must come from this run.
    for (const ListFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        testkit::FaultServer server;
        server.route("/list.json", failure.reply);
        log.clear();
        ASSERT_TRUE(world.run(server.url("/list.json")));
        // The vector must be exactly one "noUpdate". It is cleared after each case because the
        // delegate keeps collecting reports across runs.
        EXPECT_EQ(world.delegate.terminal, std::vector<std::string>{"noUpdate"});
        EXPECT_TRUE(log.contains(failure.logged)) << failure.logged;
        world.delegate.terminal.clear();
    }
}

TEST_F(SignTest, UnreachableListServerEndsInNoUpdate) {
    world.setPackagedSign("abc 1");
    // The server is opened only to get a free port and closed at the end of the block, so the
    // worker connects to a port nobody listens on; the transport failure logs rc:0.
    int port;
    {
        testkit::FaultServer closed;
        port = closed.port();
    }
    ASSERT_TRUE(world.run("http://127.0.0.1:" + std::to_string(port) + "/list.json"));
    EXPECT_EQ(world.lastTerminal(), "noUpdate");
    EXPECT_TRUE(log.contains("rc:0 msg:"));
}

// The list's answer may come after its worker is gone; it must then touch nothing.
TEST_F(SignTest, AnswerAfterTheWorkerIsDeletedIsIgnored) {
    world.setPackagedSign("abc 1");
    testkit::FaultServer server;
    // The answer is delayed 200 ms, and the worker is deleted right after start. Frames are
    // stepped until the request has arrived and then for 500 ms more, so the late answer lands
    // while frames still run; it must produce no report.
    server.route("/list.json",
                 testkit::FaultReply::ok("{\"sign\":\"abc\",\"xlist\":[]}").after(std::chrono::milliseconds(200)));
    world.delegate.worker.reset(new zant::ResUpdater(&world.delegate, server.url("/list.json")));
    world.delegate.worker->start();
    world.delegate.worker.reset();
    world.stepUntil([&] { return !server.requests().empty(); }, std::chrono::seconds(5));
    world.settle(std::chrono::milliseconds(500));
    EXPECT_TRUE(world.delegate.terminal.empty());
}

} // namespace
