// The whole program against a local patch server (nginx on 127.0.0.1 over HTTPS with the test
// CA): the gateway names a resource list of two packages, both are downloaded and unpacked, the
// local serial advances, and the entry script of the updated resources runs. Once as the real
// zant-client in a child process; once in this process, where a package fails first, the alert
// comes up and its retry button, pressed through the mouse path, completes the update. Then the
// real program against a hostile server (an endless body, a zip bomb, a redirect to plain HTTP,
// absurd sizes, traversal names and links), two copies started at once on one folder, and a
// start that finds an apply interrupted by a crash while the server cannot be reached.

#include "client/common/ClientSettings.h"
#include "client/update-scene/AutoUpdate.h"
#include "client/updater/Md5.h"
#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "os/window/WindowMessage.h"
#include "player/settings/RuntimeConfigFile.h"
#include "shell/ShellWindowProc.h"
#include "shell/SimulatorWin.h"
#include "tests/kit/ChildProcess.h"
#include "tests/kit/DeepJson.h"
#include "tests/kit/HostileServer.h"
#include "tests/kit/HostileZip.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/PatchList.h"
#include "tests/kit/ProgramFolder.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/TouchInjector.h"
#include "tests/kit/WaitUntil.h"
#include "tests/kit/ZipBuilder.h"
#include "tests/shell/shell_singletons.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace cocos2d;

namespace {

using Files = std::map<std::string, std::string>;

// The packaged entry script hands over to a newer one that the update unpacked, as a game does.
const char* const kPackagedMain = R"(
local files = cc.FileUtils:getInstance()
local updated = files:getWritablePath() .. "auc/Resources/"
if files:isFileExist(updated .. "src/main.lua") then
    files:addSearchPath(updated .. "src", true)
    release_print("packaged main hands over to the update")
    require "main"
else
    release_print("packaged main ran")
end
)";
const char* const kUpdatedMainLine = "[LUA-print] updated main from package 3";
const char* const kMarkedTexts = R"({"vi": {"reserr_2": "BAD DIGEST"}})";

using Package = testkit::PatchPackage;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string currentFolder() {
    char path[PATH_MAX];
    return getcwd(path, sizeof(path)) ? path : "";
}

// A game folder with the update's files, and nginx serving its gateway, list and packages.
class UpdateWorld : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::TestCA::get().installBundle();
        setenv("XDG_DATA_HOME", (data.path()).c_str(), 1);
        for (const char* name :
             {"autoupdate.json", "bg.jpg", "loadingbar.png", "alert_bg.png", "alert_btn.png", "alert_btn_down.png"})
            writeGame(std::string("autoupdate/") + name,
                      testkit::readFile(std::string(ZANT_SOURCE_DIR "/sample/autoupdate/") + name));
        writeGame("autoupdate/lang.json", kMarkedTexts);
        writeGame("rova/gateway", nginx.httpsUrl("/gateway.json") + "\n");
        writeGame("rova/ResSignSn", "abc 1");
        writeGame("src/main.lua", kPackagedMain);
        writeServer("gateway.json", R"({"Res": ")" + nginx.httpsUrl("/list/list.json") + R"("})");
        good2 = package(2, {{"src/main.lua", "release_print('main from package 2')"}, {"res/two.txt", "2"}});
        good3 = package(3, {{"src/main.lua", "release_print('updated main from package 3')"}, {"res/three.txt", "3"}});
    }

    static void writeFile(const std::string& path, const std::string& contents) {
        FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
        testkit::writeFileAtomically(path, contents);
    }
    void writeGame(const std::string& name, const std::string& contents) { writeFile(game.path() + name, contents); }
    void writeServer(const std::string& name, const std::string& contents) {
        writeFile(server.path() + name, contents);
    }
    Package package(int serial, const Files& files) {
        const std::string name = "p" + std::to_string(serial) + ".zip";
        FileUtils::getInstance()->createDirectory(server.path() + "list");
        testkit::writeZip(server.path() + "list/" + name, testkit::entriesOf(files));
        const std::string bytes = testkit::readFile(server.path() + "list/" + name);
        return {serial, name, zant::md5Hex(bytes.data(), bytes.size(), true), bytes.size()};
    }
    void writeList(const std::vector<Package>& packages) {
        writeServer("list/list.json", testkit::patchListJson("abc", packages));
    }
    std::string resource(const std::string& name) const {
        return testkit::readFile(game.path() + "auc/Resources/" + name);
    }
    void expectBothUnpacked() const {
        EXPECT_EQ(resource("src/main.lua"), "release_print('updated main from package 3')");
        EXPECT_EQ(resource("res/two.txt"), "2");
        EXPECT_EQ(resource("res/three.txt"), "3");
        EXPECT_EQ(resource("LocalResSignSn"), "abc 3");
    }
    std::string patchHost() const { return "127.0.0.1:" + std::to_string(nginx.httpsPort()); }

    testkit::TempFolder data{"zant-pu-data"};
    testkit::TempFolder game{"zant-pu-game"};
    testkit::TempFolder server{"zant-pu-server"};
    testkit::HostileServer hostile{server.path()};
    testkit::Nginx& nginx = hostile.nginx();
    Package good2;
    Package good3;
};

// The real program beside its own CA bundle and settings file (the patch server's host for the
// TLS warm-up).
class ProgramCopy {
public:
    ProgramCopy(const std::string& caBundle, const std::string& patchHost) {
        _folder.write("cacert.pem", caBundle);
        _folder.write("zant-settings.json", R"({"patchServerHost": ")" + patchHost + R"("})");
    }
    std::string path() const { return _folder.program(); }

private:
    testkit::ProgramFolder _folder;
};

TEST_F(UpdateWorld, ProgramUpdatesTwoPackagesThenRunsTheUpdatedEntryScript) {
    writeList({good2, good3});
    const ProgramCopy program(testkit::readFile(testkit::TestCA::get().caCert), patchHost());
    const std::string output = data.path() + "client.out";
    setenv("ZANT_HEADLESS", "1", 1);
    testkit::ChildProcess child({program.path(), "-workdir", game.path()}, output);
    unsetenv("ZANT_HEADLESS");

    testkit::waitUntil([&] { return contains(testkit::readFile(output), kUpdatedMainLine) || !child.isRunning(); },
                       std::chrono::seconds(60), std::chrono::milliseconds(20));
    ASSERT_TRUE(child.isRunning()) << testkit::readFile(output);
    kill(child.pid(), SIGTERM);
    ASSERT_TRUE(child.waitForExit(std::chrono::seconds(20)));
    const std::string log = testkit::readFile(output);
    EXPECT_EQ(child.exitCode(), 0) << log;

    expectBothUnpacked();
    const size_t requested = log.find("get gateway " + nginx.httpsUrl("/gateway.json"));
    const size_t updated = log.find("update ok");
    const size_t handedOver = log.find("[LUA-print] packaged main hands over to the update");
    const size_t ran = log.find(kUpdatedMainLine);
    ASSERT_NE(requested, std::string::npos) << log;
    ASSERT_NE(updated, std::string::npos) << log;
    ASSERT_NE(handedOver, std::string::npos) << log;
    ASSERT_NE(ran, std::string::npos) << log;
    EXPECT_LT(requested, updated);
    EXPECT_LT(updated, handedOver);
    EXPECT_LT(handedOver, ran);
    EXPECT_FALSE(contains(log, "main from package 2")) << log;
    EXPECT_TRUE(contains(log, "TLS warm-up " + patchHost())) << log;
    for (const char* path : {"GET /gateway.json", "GET /list/list.json", "GET /list/p2.zip", "GET /list/p3.zip"})
        EXPECT_TRUE(contains(nginx.accessLog(), path)) << path;
}

// The README's second command in small: the sample game, the patch server files that
// scripts/make-sample-update.py makes, and the real program.
TEST_F(UpdateWorld, SampleAgainstItsPatchServer) {
    const testkit::TempFolder sample("zant-pu-sample");
    std::filesystem::copy(ZANT_SOURCE_DIR "/sample", sample.path(), std::filesystem::copy_options::recursive);
    writeFile(sample.path() + "rova/gateway", nginx.httpsUrl("/gateway.json") + "\n");
    writeFile(sample.path() + "rova/ResSignSn", "sample 1\n");
    ASSERT_EQ(testkit::runProgram({"python3", ZANT_SOURCE_DIR "/scripts/make-sample-update.py",
                                   ZANT_SOURCE_DIR "/sample", server.path(), nginx.httpsUrl(""), "sample"},
                                  data.path() + "make.out"),
              0)
        << testkit::readFile(data.path() + "make.out");

    const ProgramCopy program(testkit::readFile(testkit::TestCA::get().caCert), patchHost());
    const std::string output = data.path() + "sample.out";
    setenv("ZANT_HEADLESS", "1", 1);
    testkit::ChildProcess child({program.path(), "-workdir", sample.path()}, output);
    unsetenv("ZANT_HEADLESS");
    const std::string updatedLine = "[LUA-print] Hello from the zant sample game: Đã cập nhật: gói 2 và 3";
    testkit::waitUntil([&] { return contains(testkit::readFile(output), updatedLine) || !child.isRunning(); },
                       std::chrono::seconds(60), std::chrono::milliseconds(20));
    child.stop();
    const std::string log = testkit::readFile(output);
    EXPECT_TRUE(contains(log, "update ok")) << log;
    EXPECT_TRUE(contains(log, updatedLine)) << log;
    EXPECT_EQ(testkit::readFile(sample.path() + "auc/Resources/LocalResSignSn"), "sample 3");
    EXPECT_EQ(testkit::readFile(sample.path() + "auc/Resources/res/update/version.txt"), "3\n");
}

// Runs the real program on the game folder until a line (or a bound) and returns its output.
class ProgramRun {
public:
    ProgramRun(const ProgramCopy& program, const std::string& gameFolder, const std::string& output) : _output(output) {
        setenv("ZANT_HEADLESS", "1", 1);
        _child.reset(new testkit::ChildProcess({program.path(), "-workdir", gameFolder}, output));
        unsetenv("ZANT_HEADLESS");
    }
    ~ProgramRun() { _child->stop(); }
    // Waits until line appears (true) or the program ends or time is up (false).
    bool waitFor(const std::string& line, std::chrono::seconds bound = std::chrono::seconds(60)) {
        testkit::waitUntil([&] { return contains(log(), line) || !_child->isRunning(); }, bound,
                           std::chrono::milliseconds(20));
        return contains(log(), line);
    }
    std::string log() const { return testkit::readFile(_output); }

private:
    std::string _output;
    std::unique_ptr<testkit::ChildProcess> _child;
};

const char* const kPackagedMainLine = "[LUA-print] packaged main ran";

std::string gatewayAnswer(const std::string& listUrl) {
    return R"({"Res": ")" + listUrl + R"("})";
}

struct HostileCase {
    const char* name;
    std::function<std::string()> serve; // returns the gateway's answer
    const char* logged;                 // what the program says
    bool boots;                         // true: it starts the packaged game
};

// Each case: the program must not crash, fill the disk or touch its resources; a bad list lets
// the game start as it is, a bad package ends in the alert with nothing of it kept.
TEST_F(UpdateWorld, HostileServerCannotCrashFillTheDiskOrHalfApply) {
    const auto staticPackage = [this](const std::string& bytes) {
        return [this, bytes] {
            writeServer("list/p2.zip", bytes);
            writeList({{2, "p2.zip", zant::md5Hex(bytes.data(), bytes.size(), true), bytes.size()}});
            return gatewayAnswer(nginx.httpsUrl("/list/list.json"));
        };
    };
    const std::string link = testkit::rawZip({{"first.txt", "1"}, [] {
                                                  testkit::RawZipEntry entry("src/main.lua", "/etc/passwd", false);
                                                  entry.unixMode = 0120777;
                                                  return entry;
                                              }()});
    const HostileCase cases[] = {
        {"endless body",
         [this] {
             hostile.faultUrl("/list/p2.zip", testkit::FaultReply::endless());
             return gatewayAnswer(
                 hostile.faultUrl("/list/list.json", testkit::FaultReply::ok(testkit::patchListJson("abc", {good2}))));
         },
         "size err: 'p2.zip'", false},
        {"zip bomb", staticPackage(testkit::overlappingZipBomb(32 << 20, 8)), "unzip err: 'p2.zip'", false},
        {"redirect to plain HTTP",
         [this] {
             writeServer("to-http/list.json", testkit::patchListJson("abc", {good2}));
             return gatewayAnswer(nginx.httpsUrl("/to-http/list.json"));
         },
         "Download err EC:1 RC:302", false},
        {"sizes beyond any package",
         [this] {
             Package huge = good2;
             huge.size = INT64_MAX;
             writeList({huge, huge});
             return gatewayAnswer(nginx.httpsUrl("/list/list.json"));
         },
         "remote list.json formate error!", true},
        {"traversal name", staticPackage(testkit::rawZip({{"first.txt", "1"}, {"../../escape.txt", "x"}})),
         "unzip err: 'p2.zip'", false},
        {"link entry", staticPackage(link), "unzip err: 'p2.zip'", false},
        // 200,000 levels overflowed a recursive parser's stack.
        {"deep resource list",
         [this] {
             writeServer("list/list.json", testkit::deepJson(200000));
             return gatewayAnswer(nginx.httpsUrl("/list/list.json"));
         },
         "list.json jsonerr: 16", true},
        {"deep gateway answer", [] { return testkit::deepJson(200000); }, "jsonerr:16. url:", false},
        {"endless resource list",
         [this] { return gatewayAnswer(hostile.faultUrl("/list/list.json", testkit::FaultReply::endless())); },
         "msg:response larger than 16777216 bytes", true},
    };
    const ProgramCopy program(testkit::readFile(testkit::TestCA::get().caCert), patchHost());
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::removeTree(game.path() + "auc");
        writeServer("gateway.json", c.serve());
        const auto start = std::chrono::steady_clock::now();
        ProgramRun run(program, game.path(), data.path() + "hostile-" + std::to_string(&c - cases) + ".out");
        ASSERT_TRUE(run.waitFor(c.logged)) << run.log();
        if (c.boots) {
            EXPECT_TRUE(run.waitFor(kPackagedMainLine)) << run.log();
        } else {
            // The alert waits for the player: the game does not start.
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            EXPECT_FALSE(contains(run.log(), kPackagedMainLine)) << run.log();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_TRUE(testkit::readTree(game.path() + "auc/Resources").empty());
        EXPECT_TRUE(testkit::readTree(game.path() + "auc/Staging").empty());
        EXPECT_TRUE(testkit::readTree(game.path() + "auc/Downloads").empty());
        EXPECT_FALSE(std::filesystem::exists(game.path() + "escape.txt"));
        EXPECT_TRUE(hostile.plainRequests().empty());
        EXPECT_FALSE(contains(run.log(), "update ok")) << run.log();
    }
}

// Started at the same moment on a fresh folder: one copy updates, the other waits for the
// folder's lock, finds nothing left to do, and both run the updated game.
TEST_F(UpdateWorld, TwoCopiesOnOneFolderTakeTurnsAndBothBoot) {
    const std::string base = "/slow/";
    hostile.faultUrl(base + "p2.zip", testkit::FaultReply::ok(testkit::readFile(server.path() + "list/p2.zip"))
                                          .after(std::chrono::milliseconds(1500)));
    hostile.faultUrl(base + "p3.zip", testkit::FaultReply::ok(testkit::readFile(server.path() + "list/p3.zip")));
    const std::string list =
        hostile.faultUrl(base + "list.json", testkit::FaultReply::ok(testkit::patchListJson("abc", {good2, good3})));
    writeServer("gateway.json", R"({"Res": ")" + list + R"("})");
    const ProgramCopy program(testkit::readFile(testkit::TestCA::get().caCert), patchHost());
    ProgramRun first(program, game.path(), data.path() + "first.out");
    ProgramRun second(program, game.path(), data.path() + "second.out");
    ASSERT_TRUE(first.waitFor(kUpdatedMainLine)) << first.log();
    ASSERT_TRUE(second.waitFor(kUpdatedMainLine)) << second.log();
    const std::string both = first.log() + second.log();
    size_t updated = 0;
    for (size_t at = both.find("update ok"); at != std::string::npos; at = both.find("update ok", at + 1))
        ++updated;
    EXPECT_EQ(updated, 1u) << both;
    EXPECT_TRUE(contains(both, "update lock held by another copy, waiting")) << both;
    EXPECT_TRUE(contains(both, "resource is the new, no update.")) << both;
    for (const char* fault : {"md5 err", "fail to rename", "Download err", "unzip err"})
        EXPECT_FALSE(contains(both, fault)) << fault;
    expectBothUnpacked();
}

// A crash left package 3 staged with its journal written, and the patch server is out of reach:
// the start finishes the move before anything else (then the gateway's alert waits).
TEST_F(UpdateWorld, StartFinishesAnInterruptedApplyWithoutANetwork) {
    writeGame("auc/Resources/src/main.lua", "release_print('main from package 2')");
    writeGame("auc/Resources/res/two.txt", "2");
    writeGame("auc/Resources/LocalResSignSn", "abc 2");
    writeGame("auc/Staging/src/main.lua", "release_print('updated main from package 3')");
    writeGame("auc/Staging/res/three.txt", "3");
    writeGame("auc/ApplyJournal", "abc 3\np3.zip");
    int closedPort;
    {
        testkit::FaultServer closed;
        closedPort = closed.port();
    }
    writeGame("rova/gateway", "https://127.0.0.1:" + std::to_string(closedPort) + "/gateway.json\n");
    const ProgramCopy program(testkit::readFile(testkit::TestCA::get().caCert), patchHost());
    ProgramRun run(program, game.path(), data.path() + "offline.out");
    // Without the gateway the alert waits; the resources are whole already.
    ASSERT_TRUE(run.waitFor("URL '")) << run.log();
    expectBothUnpacked();
    EXPECT_FALSE(std::filesystem::exists(game.path() + "auc/ApplyJournal"));
    EXPECT_FALSE(std::filesystem::exists(game.path() + "auc/Staging"));
    EXPECT_TRUE(contains(run.log(), "interrupted apply of sn 3 finished")) << run.log();
}

ui::Button* findButton(Node* node) {
    if (!node)
        return nullptr;
    if (auto* button = dynamic_cast<ui::Button*>(node))
        return button;
    for (Node* child : node->getChildren())
        if (ui::Button* button = findButton(child))
            return button;
    return nullptr;
}

// Drives the running program from inside its loop: presses the alert's retry once (after the
// server was put right), and ends the loop once the updated entry script has run.
class AlertDriver {
public:
    AlertDriver(testkit::LogCapture& log, std::function<void()> repairServer)
        : _log(log), _repairServer(std::move(repairServer)) {}

    void start() {
        Director::getInstance()->getScheduler()->schedule([this](float) { onFrame(); }, this, 0.0f, CC_REPEAT_FOREVER,
                                                          0.0f, false, "test_alert_driver");
    }
    int retries() const { return _retries; }
    const std::string& alertMessage() const { return _alertMessage; }

private:
    void onFrame() {
        if (_log.contains(kUpdatedMainLine)) {
            Director::getInstance()->end();
            return;
        }
        Director* director = Director::getInstance();
        ui::Button* retry = findButton(director->getRunningScene());
        if (!retry || _retries > 0)
            return;
        for (Node* child : retry->getParent()->getChildren())
            if (auto* label = dynamic_cast<Label*>(child); label && _alertMessage.empty())
                _alertMessage = label->getString();
        _repairServer();
        const Size size = retry->getContentSize();
        testkit::TouchInjector().click(retry->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        ++_retries;
    }

    testkit::LogCapture& _log;
    std::function<void()> _repairServer;
    int _retries = 0;
    std::string _alertMessage;
};

TEST_F(UpdateWorld, FailingPackageShowsTheAlertAndTheRetryCompletes) {
    Package bad3 = good3;
    bad3.md5 = std::string(32, '0');
    writeList({good2, bad3});

    testkit::LogCapture log;
    const std::string startFolder = currentFolder();
    zant::ClientSettings::getInstance()->set("patchServerHost", patchHost());
    setenv("ZANT_HEADLESS", "1", 1);
    // A bound on the run should the driver never end it (60 s at 60 frames a second).
    setenv("ZANT_EXIT_AFTER_FRAMES", "3600", 1);
    AlertDriver driver(log, [&] { writeList({good2, good3}); });
    driver.start();
    SimulatorWin* shell = SimulatorWin::getInstance();
    shell->setArguments({"zant-client", "-workdir", game.path()});
    const int status = shell->run();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(driver.retries(), 1);
    EXPECT_EQ(driver.alertMessage(), "BAD DIGEST");
    EXPECT_TRUE(log.contains("update ok"));
    EXPECT_TRUE(log.contains(kUpdatedMainLine)) << testing::PrintToString(log.lines());
    expectBothUnpacked();

    releaseShellSingletons();
    zant::ClientSettings::getInstance()->resetToDefaults();
    unsetenv("ZANT_HEADLESS");
    unsetenv("ZANT_EXIT_AFTER_FRAMES");
    EXPECT_EQ(chdir(startFolder.c_str()), 0);
}

} // namespace
