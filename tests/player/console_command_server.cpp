// The console command server over real TCP on 127.0.0.1: requests sent through the engine
// console's "sendrequest" line are answered from the main thread with framed JSON replies.

#include "player/runtime/ConsoleCommand.h"

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/settings/RuntimeConfigFile.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/Slowdown.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"
#include "tests/player/console_reply.h"
#include "tests/player/loopback_client.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

using playertest::framed;
using playertest::LoopbackClient;
using playertest::takeFrame;

class ConsoleCommandServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new testkit::TempFolder("zant-console");
        cocos2d::FileUtils::getInstance()->setWritablePath(folder->path());
        ProjectSettings settings;
        settings.setProjectDir(folder->path());
        settings.setScriptFile("src/main.lua");
        RuntimeEngine::getInstance()->setProjectSettings(settings);
        RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
        config->setBindAddress("127.0.0.1");
        consolePort = playertest::freePort();
        config->setConsolePort(consolePort);
        config->setUploadPort(playertest::freePort());
        ConsoleCommand::getInstance()->init();
    }
    static void TearDownTestSuite() {
        RuntimeEngine::getInstance()->shutdown();
        FileServer::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath("");
        delete folder;
    }

    void SetUp() override { client = std::make_unique<LoopbackClient>(consolePort); }

    // Sends one console line and steps frames until a reply frame arrives.
    std::string ask(const std::string& line) {
        client->send(line + "\n");
        std::string frame;
        testkit::FrameStepper().stepUntil([&] {
            received += client->receiveSome(std::chrono::milliseconds(1));
            frame = takeFrame(received);
            return !frame.empty();
        });
        return frame;
    }

    static testkit::TempFolder* folder;
    static int consolePort;
    std::unique_ptr<LoopbackClient> client;
    std::string received;
};

testkit::TempFolder* ConsoleCommandServer::folder = nullptr;
int ConsoleCommandServer::consolePort = 0;

TEST_F(ConsoleCommandServer, RepliesAreFramedJson) {
    struct Case {
        const char* request;
        const char* reply;
    };
    const Case cases[] = {
        {R"({"cmd":"getversion","seq":7})", R"({"cmd":"getversion","seq":7,"body":{"version":"2.0"},"code":0})"},
        {R"({"cmd":"getversion"})", R"({"cmd":"getversion","body":{"version":"2.0"},"code":0})"},
        {R"({"seq":{"a":[1]},"cmd":"nothing"})", R"({"cmd":"nothing","seq":{"a":[1]}})"},
        {R"({"cmd":"reload","seq":1})", R"({"cmd":"reload","seq":1})"},
        {R"({"cmd":"start-logic"})", R"({"cmd":"start-logic"})"},
        {R"({"cmd":"getEntryfile"})", R"({"cmd":"getEntryfile","body":{"entryfile":"src/main.lua"},"code":0})"},
        {R"({"cmd":"getIP"})", R"({"cmd":"getIP","body":{"IP":"127.0.0.1"},"code":0})"},
        {R"({"cmd":"getplatform"})", R"({"cmd":"getplatform","body":{"platform":"WIN32"},"code":0})"},
        {R"({"cmd":"usewritablepath"})", R"({"cmd":"usewritablepath","code":0})"},
        {R"({"cmd":"remove"})", R"({"cmd":"remove","code":0})"},
        {R"({"cmd":"remove","files":["gone.lua","../up.lua"]})",
         R"({"cmd":"remove","body":{"gone.lua":1,"../up.lua":2},"code":0})"},
        {R"({"cmd":"remove","files":["folder","folder/"]})",
         R"({"cmd":"remove","body":{"folder":1,"folder/":1},"code":0})"},
        {R"({"cmd":"workdir"})", R"({"cmd":"workdir","code":0})"},
    };
    // A folder is no file to remove.
    ASSERT_TRUE(
        cocos2d::FileUtils::getInstance()->createDirectory(FileServer::getInstance()->getWritePath() + "folder"));
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.request);
        EXPECT_EQ(ask(std::string("sendrequest ") + entry.request), framed(entry.reply));
    }
    EXPECT_EQ(access((FileServer::getInstance()->getWritePath() + "folder").c_str(), F_OK), 0);
    EXPECT_EQ(RuntimeEngine::getInstance()->getLaunchEvent(), "lua");
    EXPECT_EQ(RuntimeEngine::getInstance()->getCurrentRuntime(), nullptr);
}

TEST_F(ConsoleCommandServer, RemoveDeletesPushedFilesAndTheirInfo) {
    FileServer* server = FileServer::getInstance();
    testkit::writeFileAtomically(folder->path() + "old.lua", "x");
    cocos2d::FileUtils::getInstance()->createDirectory(server->getWritePath() + "src");
    testkit::writeFileAtomically(server->getWritePath() + "src/a.lua", "a");
    server->setFileTime("src/a.lua", 42);
    EXPECT_EQ(ask(R"(sendrequest {"cmd":"getfileinfo"})"),
              framed(R"({"cmd":"getfileinfo","body":{"src/a.lua":"42"},"code":0})"));
    EXPECT_EQ(ask(R"(sendrequest {"cmd":"remove","files":["src/a.lua"]})"),
              framed(R"({"cmd":"remove","body":{},"code":0})"));
    EXPECT_NE(access((server->getWritePath() + "src/a.lua").c_str(), F_OK), 0);
    EXPECT_EQ(ask(R"(sendrequest {"cmd":"getfileinfo","seq":"s"})"),
              framed(R"({"cmd":"getfileinfo","seq":"s","body":{},"code":0})"));
}

// Requests that are not objects with a "cmd" text get nothing; the next request is answered.
TEST_F(ConsoleCommandServer, MalformedRequestsGetNoReply) {
    for (const char* bad : {"not json", "[1]", R"({"cmd":1})", R"({"seq":1})", "{\"cmd\":\"getversion\""})
        client->send(std::string("sendrequest ") + bad + "\n");
    EXPECT_EQ(ask(R"(sendrequest {"cmd":"getplatform","seq":2})"),
              framed(R"({"cmd":"getplatform","seq":2,"body":{"platform":"WIN32"},"code":0})"));
}

TEST_F(ConsoleCommandServer, PathCommandsChangeTheFolders) {
    const std::string root = folder->path() + "root/";
    EXPECT_EQ(ask(R"(sendrequest {"cmd":"workdir","path":")" + root + R"("})"),
              framed(R"({"cmd":"workdir","body":{"path":")" + root + R"("},"code":0})"));
    EXPECT_EQ(cocos2d::FileUtils::getInstance()->getDefaultResourceRootPath(), root);
    const std::string writable = folder->path() + "w/";
    EXPECT_EQ(ask(R"(sendrequest {"cmd":"writablePath","path":")" + writable + R"("})"),
              framed(R"({"cmd":"writablePath","body":{"path":")" + writable + R"("},"code":0})"));
    EXPECT_EQ(cocos2d::FileUtils::getInstance()->getWritablePath(), writable);
    cocos2d::FileUtils::getInstance()->setWritablePath(folder->path());
}

TEST_F(ConsoleCommandServer, HelpListsTheCommand) {
    client->send("help\n");
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (text.find("sendrequest") == std::string::npos && std::chrono::steady_clock::now() < end)
        text += client->receiveSome(std::chrono::milliseconds(50));
    EXPECT_NE(text.find("sendrequest - send command to runtime.Args[json format]"), std::string::npos) << text;
}

// A client that sends requests with long "seq" values, one every other frame, and never reads
// its replies: frames go on while its replies pile up, it is cut off once they fill the room
// replies have and one has waited for it to read, and others are still served. Its 96 replies of
// 256 KiB are more than that room and more than the sockets' buffers could take.
TEST_F(ConsoleCommandServer, AClientThatDoesNotReadHoldsUpNoFrame) {
    using Clock = std::chrono::steady_clock;
    testkit::LogCapture log;
    LoopbackClient silent(consolePort, 4096);
    std::atomic<unsigned> frames{0};
    std::atomic<bool> over{false};
    Clock::duration longestFrame{};
    {
        const std::string line = R"(sendrequest {"cmd":"getversion","seq":")" + std::string(256 * 1024, 's') + "\"}\n";
        std::thread sender([&] {
            for (int i = 0; i < 96 && !over && silent.sendAll(line); ++i) {
                const unsigned next = frames + 2;
                testkit::waitUntil([&] { return frames >= next || over; });
            }
        });
        // A reply that blocked would hold the frame until the client read: make it read in the end.
        playertest::DrainAfter drain(silent.fd(), std::chrono::seconds(20));
        const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
        while (!log.contains("does not read") && Clock::now() < end) {
            const Clock::time_point start = Clock::now();
            testkit::FrameStepper().step(1);
            longestFrame = std::max(longestFrame, Clock::now() - start);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        over = true;
        sender.join();
    }
    // A frame held by the client would last until it is made to read, 20 s in. Handling a request
    // takes a while in the sanitizer builds, more when a few came at once, and a busy machine can
    // hold a frame's thread off the processor for a good part of a second.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longestFrame).count(),
              2000 * testkit::kSanitizerSlowdown);
    EXPECT_TRUE(log.contains("Console: client ") && log.contains(" bytes wait for it, disconnected"));
    EXPECT_TRUE(silent.closedWithin(std::chrono::seconds(5)));
    EXPECT_EQ(ask(R"(sendrequest {"cmd":"getplatform"})"),
              framed(R"({"cmd":"getplatform","body":{"platform":"WIN32"},"code":0})"));
}

// Six "getfileinfo" requests in one packet with the map near its bound, from a client that reads
// all the time (through a small receive buffer, so the sockets hold little of what is sent): each
// reply is handed on once the one before has been read, and all six arrive.
TEST_F(ConsoleCommandServer, AClientThatReadsGetsEveryReply) {
    testkit::LogCapture log;
    client = std::make_unique<LoopbackClient>(consolePort, 4096);
    FileServer* server = FileServer::getInstance();
    const std::string folders(780, 'f');
    int names = 0;
    while (server->setFileTime(folders + std::to_string(names), 1700000000))
        ++names;
    const std::string body = server->getFileInfoText();
    ASSERT_GT(body.size() + 1024, FileInfoMap::kMaxBytes);
    const std::string reply = framed(R"({"cmd":"getfileinfo","body":)" + body + R"(,"code":0})");

    std::atomic<int> replies{0};
    std::atomic<bool> closed{false};
    std::thread reader([&] {
        std::string bytes;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (replies < 6 && !closed && std::chrono::steady_clock::now() < end) {
            bool ended = false;
            bytes += client->receiveSome(std::chrono::milliseconds(50), &ended);
            closed = ended;
            for (std::string frame = takeFrame(bytes); !frame.empty(); frame = takeFrame(bytes)) {
                EXPECT_TRUE(frame == reply) << frame.size() << " bytes";
                ++replies;
            }
        }
    });
    std::string requests;
    for (int i = 0; i < 6; ++i)
        requests += "sendrequest {\"cmd\":\"getfileinfo\"}\n";
    client->send(requests);
    testkit::FrameStepper().stepUntil([&] { return replies == 6 || closed; }, std::chrono::seconds(60));
    reader.join();
    EXPECT_EQ(replies, 6);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(log.contains("does not read"));
    for (int i = 0; i < names; ++i)
        server->removeFileInfo(folders + std::to_string(i));
}

// A tool that sends its request and ends its side of the connection still gets the reply; the
// session ends afterwards.
TEST_F(ConsoleCommandServer, AClientThatHasSentAllStillGetsItsReply) {
    client->send(R"(sendrequest {"cmd":"getversion","seq":3})"
                 "\n");
    ::shutdown(client->fd(), SHUT_WR);
    std::string frame;
    testkit::FrameStepper().stepUntil([&] {
        received += client->receiveSome(std::chrono::milliseconds(1));
        frame = takeFrame(received);
        return !frame.empty();
    });
    EXPECT_EQ(frame, framed(R"({"cmd":"getversion","seq":3,"body":{"version":"2.0"},"code":0})"));
    EXPECT_TRUE(client->closedWithin(std::chrono::seconds(5)));
}

TEST_F(ConsoleCommandServer, ShutdownEndsTheDirector) {
    EXPECT_EQ(ask(R"(sendrequest {"cmd":"shutdownapp"})"), framed(R"({"cmd":"shutdownapp"})"));
    testkit::FrameStepper().step(1);
    EXPECT_TRUE(cocos2d::Director::getInstance()->isEnded());
    testkit::FrameStepper::resetDirector();
}

} // namespace
