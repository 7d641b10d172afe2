// The whole program against a local patch server (nginx on 127.0.0.1 over HTTPS with the test
// CA): the gateway names a resource list of two packages, both are downloaded and unpacked, the
// local serial advances, and the entry script of the updated resources runs. Once as the real
// zant-client in a child process; once in this process, where a package fails first, the alert
// comes up and its retry button, pressed through the mouse path, completes the update.

#include "client/update-scene/AutoUpdate.h"
#include "client/common/ClientSettings.h"
#include "client/updater/Md5.h"
#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "os/WindowMessage.h"
#include "player/settings/RuntimeConfigFile.h"
#include "shell/ShellWindowProc.h"
#include "shell/SimulatorWin.h"
#include "tests/kit/ChildProcess.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/Nginx.h"
#include "tests/kit/PatchList.h"
#include "tests/kit/ProgramFolder.h"
#include "tests/kit/TestCA.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/TouchInjector.h"
#include "tests/kit/ZipBuilder.h"
#include "tests/shell/shell_singletons.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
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

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
        for (const char* name : {"autoupdate.json", "bg.jpg", "loadingbar.png", "alert_bg.png", "alert_btn.png",
                                 "alert_btn_down.png"})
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
    void writeServer(const std::string& name, const std::string& contents) { writeFile(server.path() + name, contents); }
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
    testkit::Nginx nginx{server.path()};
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

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!contains(testkit::readFile(output), kUpdatedMainLine) && child.isRunning() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
    ASSERT_EQ(testkit::runProgram({"python3", ZANT_SOURCE_DIR "/scripts/make-sample-update.py", ZANT_SOURCE_DIR "/sample",
                                   server.path(), nginx.httpsUrl(""), "sample"},
                                  data.path() + "make.out"),
              0)
        << testkit::readFile(data.path() + "make.out");

    const ProgramCopy program(testkit::readFile(testkit::TestCA::get().caCert), patchHost());
    const std::string output = data.path() + "sample.out";
    setenv("ZANT_HEADLESS", "1", 1);
    testkit::ChildProcess child({program.path(), "-workdir", sample.path()}, output);
    unsetenv("ZANT_HEADLESS");
    const std::string updatedLine = "[LUA-print] Hello from the zant sample game: Đã cập nhật: gói 2 và 3";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!contains(testkit::readFile(output), updatedLine) && child.isRunning() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    child.stop();
    const std::string log = testkit::readFile(output);
    EXPECT_TRUE(contains(log, "update ok")) << log;
    EXPECT_TRUE(contains(log, updatedLine)) << log;
    EXPECT_EQ(testkit::readFile(sample.path() + "auc/Resources/LocalResSignSn"), "sample 3");
    EXPECT_EQ(testkit::readFile(sample.path() + "auc/Resources/res/update/version.txt"), "3\n");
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
        Director::getInstance()->getScheduler()->schedule([this](float) { onFrame(); }, this, 0.0f,
                                                          CC_REPEAT_FOREVER, 0.0f, false, "test_alert_driver");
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
