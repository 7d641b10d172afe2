// A whole update against local nginx over HTTPS (the test CA): gateway, resource list, two
// packages downloaded, checked and unpacked, the local serial advanced and the game started;
// and a failing package that brings up the alert, whose retry (pressed through the mouse path)
// then completes the update.
#include "tests/client/auto_update_support.h"

#include "client/common/ClientSettings.h"
#include "client/updater/Md5.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/PatchList.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/ZipBuilder.h"

using namespace autoupdatetest;

namespace {

using Files = std::map<std::string, std::string>;

// Each failure key gets its own marker text, so the alert message shows which of the two errors
// the controller reported.
const char* const kMarkedTexts = R"({"vi": {"reserr_1_1": "NOT ON SERVER", "reserr_2": "BAD DIGEST"}})";

using Package = testkit::PatchPackage;

// The server folder is served by nginx over HTTPS. The game starts at serial "abc 1", and its
// gateway file points at gateway.json, whose "Res" names list/list.json.
class NginxUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::TestCA::get().installBundle();
        // A host under the reserved .invalid domain, which never resolves.
        zant::ClientSettings::getInstance()->set("patchServerHost", "patch.zant.invalid");
        world.writeGame("rova/ResSignSn", "abc 1");
        world.writeGame("autoupdate/lang.json", kMarkedTexts);
        world.writeGame("rova/gateway", nginx.httpsUrl("/gateway.json") + "\n");
        cocos2d::FileUtils::getInstance()->createDirectory(server.path() + "list");
        // The "Res" value is the list's URL; the first test looks for "Res = " plus this URL among
        // the captured traces.
        writeServer("gateway.json", R"({"Res": ")" + nginx.httpsUrl("/list/list.json") + R"("})");
    }

    // The parent folders come first. name.substr(0, rfind('/') + 1) gives "list/" for
    // "list/list.json"; for "gateway.json", rfind is npos and npos + 1 wraps to 0, so only
    // server.path() itself is created.
    void writeServer(const std::string& name, const std::string& contents) {
        cocos2d::FileUtils::getInstance()->createDirectory(server.path() + name.substr(0, name.rfind('/') + 1));
        testkit::writeFileAtomically(server.path() + name, contents);
    }
    // Builds pN.zip (serial 2 gives "p2.zip") and reads its bytes back, so the md5 and size in the
    // list describe exactly the file nginx serves.
    Package package(int serial, const Files& files) {
        const std::string name = "p" + std::to_string(serial) + ".zip";
        testkit::writeZip(server.path() + "list/" + name, testkit::entriesOf(files));
        const std::string bytes = testkit::readFile(server.path() + "list/" + name);
        return {serial, name, zant::md5Hex(bytes.data(), bytes.size(), true), bytes.size()};
    }
    // Replacing the list between tries changes what the next check and a retry will download.
    void writeList(const std::vector<Package>& packages) {
        writeServer("list/list.json", testkit::patchListJson("abc", packages));
    }
    std::string resource(const std::string& name) const {
        return testkit::readFile(world.writable() + "auc/Resources/" + name);
    }
    // nginx's access log keeps growing across the loop's runs, so each "GET /gateway.json" is
    // counted by searching again from the byte after the previous hit.
    size_t gatewayRequests() const {
        const std::string log = nginx.accessLog();
        size_t count = 0;
        for (size_t at = log.find("GET /gateway.json"); at != std::string::npos;
             at = log.find("GET /gateway.json", at + 1))
            ++count;
        return count;
    }
    // Both packages write src/main.lua, so "print('three')" there shows package 3 was unpacked
    // after 2. two.txt survives from package 2, and the local serial ends at "abc 3".
    void expectBothUnpacked() {
        EXPECT_EQ(resource("src/main.lua"), "print('three')");
        EXPECT_EQ(resource("res/two.txt"), "2");
        EXPECT_EQ(resource("res/three.txt"), "3");
        EXPECT_EQ(resource("LocalResSignSn"), "abc 3");
    }

    UpdateWorld world;
    testkit::TempFolder server{"zant-au-s"};
    testkit::Nginx nginx{server.path()};
    const Files two = {{"src/main.lua", "print('two')"}, {"res/two.txt", "2"}};
    const Files three = {{"src/main.lua", "print('three')"}, {"res/three.txt", "3"}};
};

TEST_F(NginxUpdate, TwoPackagesAreUnpackedAndTheGameStarts) {
    writeList({package(2, two), package(3, three)});
    // The search paths are saved before the start so the test can check that the update leaves
    // them as it found them.
    const std::vector<std::string> saved = cocos2d::FileUtils::getInstance()->getSearchPaths();
    world.start();
    ASSERT_TRUE(world.waitForCompletion(milliseconds(30000))) << nginx.errorLog();

    expectBothUnpacked();
    EXPECT_EQ(world.completions, 1);
    EXPECT_EQ(world.alert().button, nullptr);
    EXPECT_EQ(UpdateWorld::updater()->getWorker(), nullptr);
    EXPECT_EQ(UpdateWorld::updater()->getProgress().shownPercent(), 100);
    EXPECT_TRUE(world.log.contains("update ok"));
    EXPECT_EQ(world.statusText(), "Đang khởi động game...");
    EXPECT_EQ(cocos2d::FileUtils::getInstance()->getSearchPaths(), saved);
    EXPECT_TRUE(world.traces.contains("Res = " + nginx.httpsUrl("/list/list.json")));

    // Started again with nothing newer on the server: no download, the game starts.
    zant::AutoUpdate::destroyInstance();
    world.completions = 0;
    testkit::FrameStepper::resetDirector();
    world.start();
    ASSERT_TRUE(world.waitForCompletion(milliseconds(30000)));
    EXPECT_TRUE(world.log.contains("resource is the new, no update."));
    EXPECT_EQ(resource("LocalResSignSn"), "abc 3");
}

struct FailureCase {
    const char* name;
    const char* message;
};

TEST_F(NginxUpdate, AFailingPackageShowsTheAlertAndTheRetryCompletes) {
    // One pass per failure: a digest of 32 zeros that cannot match, or a package named gone.zip
    // that nginx does not have. Each pass clears the controller, the director, the auc folder and
    // the completion count, so the passes stay independent.
    for (const FailureCase c : {FailureCase{"wrong digest", "BAD DIGEST"}, FailureCase{"missing", "NOT ON SERVER"}}) {
        SCOPED_TRACE(c.name);
        zant::AutoUpdate::destroyInstance();
        testkit::FrameStepper::resetDirector();
        testkit::removeTree(world.writable() + "auc");
        world.completions = 0;
        // The difference must be 2: one gateway request for the failing try and one for the retry,
        // so the retry asks the gateway again.
        const size_t requestsBefore = gatewayRequests();

        const Package good2 = package(2, two);
        const Package good3 = package(3, three);
        Package bad3 = good3;
        if (std::string(c.name) == "missing")
            bad3.name = "gone.zip";
        else
            bad3.md5 = std::string(32, '0');
        writeList({good2, bad3});
        world.start();
        // The wait also ends on a completion, so an update that wrongly succeeds fails at the next
        // assertion instead of timing out.
        ASSERT_TRUE(world.stepUntil([&] { return world.alert().button != nullptr || world.completions > 0; },
                                    milliseconds(30000)));
        ASSERT_EQ(world.completions, 0);
        EXPECT_EQ(world.alertMessage(), c.message);
        EXPECT_EQ(UpdateWorld::updater()->getWorker(), nullptr);

        // The list is repaired before the retry is pressed, so the retry fetches valid packages.
        writeList({good2, good3});
        ASSERT_TRUE(world.clickRetry());
        ASSERT_TRUE(world.waitForCompletion(milliseconds(30000)));
        expectBothUnpacked();
        EXPECT_EQ(gatewayRequests() - requestsBefore, 2u);
    }
}

} // namespace
