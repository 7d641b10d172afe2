// The development servers, started as the runtime registry starts them, kept to the push area
// whatever a hostile tool planted in it: a link to a folder outside, a named pipe, a hard link
// to a file outside, a link as the file-info map or as the area itself; command texts taken
// whole, a NUL inside them included; and requests that ask for much work holding up no frame.

#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "player/runtime/ConsoleCommand.h"
#include "player/runtime/FileServer.h"
#include "player/runtime/RuntimeCommands.h"
#include "player/runtime/RuntimeEngine.h"
#include "player/settings/RuntimeConfigFile.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/player/console_reply.h"
#include "tests/player/loopback_client.h"
#include "tests/player/push_client.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using playertest::framed;
using playertest::LoopbackClient;
using Clock = std::chrono::steady_clock;

// Unless disarmed within the limit, opens the named pipe for reading and keeps it open until
// destroyed (a minute at most): a server thread held in opening it for writing is then freed.
class PipeReaderAfter : public playertest::RescueAfter {
public:
    PipeReaderAfter(const std::string& pipe, std::chrono::milliseconds limit)
        : RescueAfter(limit, [pipe](RescueAfter& self) {
              const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
              self.disarmed(std::chrono::minutes(1));
              if (reader >= 0)
                  ::close(reader);
          }) {}
};

class DevServerArea : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZANT_HEADLESS", "1", 1);
        view = cocos2d::GLViewImpl::createWithRect("area", cocos2d::Rect(0, 0, 640, 400));
        cocos2d::Director::getInstance()->setOpenGLView(view);
        cocos2d::FileUtils::getInstance()->setWritablePath(folder.path());
        RuntimeConfigFile* config = RuntimeConfigFile::getInstance();
        config->setBindAddress("127.0.0.1");
        config->setConsolePort(playertest::freePort());
        config->setUploadPort(playertest::freePort());
        ProjectSettings settings;
        settings.applyArguments({"-debugger", "codeide", "-listen", "127.0.0.1"});
        settings.setProjectDir(folder.path() + "project/");
        RuntimeEngine::getInstance()->setProjectSettings(settings);
        ASSERT_EQ(FileServer::getInstance()->getWritePath(), area);
        ASSERT_TRUE(cocos2d::FileUtils::getInstance()->createDirectory(outside));
        plantBeforeStart();
        RuntimeEngine::getInstance()->run();
        ASSERT_TRUE(cocos2d::FileUtils::getInstance()->createDirectory(area));
        console = std::make_unique<LoopbackClient>(config->getConsolePort());
        pusher = std::make_unique<LoopbackClient>(config->getUploadPort());
    }
    void TearDown() override {
        console.reset();
        pusher.reset();
        shutdownTime();
        testkit::FrameStepper::resetDirector();
        cocos2d::Director::getInstance()->setOpenGLView(nullptr);
        FileServer::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath("");
        unsetenv("ZANT_HEADLESS");
    }

    // What a hostile tool left in the writable folder before the servers start.
    virtual void plantBeforeStart() {}

    // Sends one request and steps frames (bounded) until its reply frame arrives.
    std::string ask(const std::string& request) {
        console->send("sendrequest " + request + "\n");
        std::string frame;
        testkit::FrameStepper().stepUntil([&] {
            received += console->receiveSome(std::chrono::milliseconds(1));
            frame = playertest::takeFrame(received);
            return !frame.empty();
        });
        return frame;
    }

    // The answer's result for a whole file pushed, or -1 when none came in time.
    int push(const std::string& name, const std::string& content) {
        try {
            return playertest::pushWholeFile(*pusher, name, content);
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << ": " << error.what();
            return -1;
        }
    }

    // Shuts the servers down as the registry does (once); how long it took.
    std::chrono::milliseconds shutdownTime() {
        if (!shutDown) {
            const Clock::time_point start = Clock::now();
            RuntimeEngine::getInstance()->shutdown();
            shutDown = true;
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        }
        return std::chrono::milliseconds(0);
    }

    testkit::LogCapture log;
    testkit::TempFolder folder{"zant-area"};
    const std::string outside = folder.path() + "outside/";
    const std::string area = folder.path() + "debugruntime/";
    cocos2d::GLViewImpl* view = nullptr;
    std::unique_ptr<LoopbackClient> console;
    std::unique_ptr<LoopbackClient> pusher;
    std::string received;
    bool shutDown = false;
};

// A removal through a link to a folder outside is refused as a file that could not be deleted.
TEST_F(DevServerArea, RemovalDoesNotFollowAFolderLink) {
    testkit::writeFileAtomically(outside + "victim.txt", "outside");
    ASSERT_EQ(symlink(outside.c_str(), (area + "linkdir").c_str()), 0);
    EXPECT_EQ(ask(R"({"cmd":"remove","files":["linkdir/victim.txt"]})"),
              framed(R"({"cmd":"remove","body":{"linkdir/victim.txt":2},"code":0})"));
    EXPECT_EQ(testkit::readFile(outside + "victim.txt"), "outside");
}

// A named pipe is not written: its push is refused at once, later pushes are answered, and
// shutting down takes well under a second.
TEST_F(DevServerArea, ANamedPipeIsRefusedAndHoldsNothing) {
    const std::string pipe = area + "planted.pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    PipeReaderAfter release(pipe, std::chrono::seconds(12));
    EXPECT_EQ(push("planted.pipe", "x"), 3);
    EXPECT_EQ(push("after.txt", "after"), 0);
    EXPECT_LT(shutdownTime().count(), 1000);
    struct stat info {};
    ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(testkit::readFile(area + "after.txt"), "after");
}

// A hard link planted in the area is replaced by the pushed file; the file it shared its
// content with, outside, keeps it.
TEST_F(DevServerArea, AHardLinkIsReplacedNotWrittenThrough) {
    testkit::writeFileAtomically(outside + "shared.txt", "outside");
    ASSERT_EQ(link((outside + "shared.txt").c_str(), (area + "linked.txt").c_str()), 0);
    EXPECT_EQ(push("linked.txt", "pushed"), 0);
    EXPECT_EQ(testkit::readFile(outside + "shared.txt"), "outside");
    EXPECT_EQ(testkit::readFile(area + "linked.txt"), "pushed");
}

// A command text or a file name with a NUL inside is that whole text: no command of that name
// exists, and no file of that name is there to be removed (the one named by its start stays).
TEST_F(DevServerArea, TextsWithANulAreTakenWhole) {
    EXPECT_EQ(ask(R"({"cmd":"getversion\u0000junk","seq":1})"), framed(R"({"cmd":"getversion\u0000junk","seq":1})"));
    testkit::writeFileAtomically(area + "kept.lua", "kept");
    EXPECT_EQ(ask(R"({"cmd":"remove","files":["kept.lua\u0000junk"]})"),
              framed(R"({"cmd":"remove","body":{"kept.lua\u0000junk":2},"code":0})"));
    EXPECT_EQ(testkit::readFile(area + "kept.lua"), "kept");
}

// A file-info map left as a link to a file outside is not read (its members are not handed to
// a client), and the map saved later replaces the link instead of writing through it.
class PlantedFileInfoLink : public DevServerArea {
protected:
    void plantBeforeStart() override {
        ASSERT_TRUE(cocos2d::FileUtils::getInstance()->createDirectory(area));
        testkit::writeFileAtomically(outside + "secret.json", secret);
        ASSERT_EQ(symlink((outside + "secret.json").c_str(), (area + "fileinfo_debug.json").c_str()), 0);
    }
    const std::string secret = R"({"secret":"outside"})";
};

TEST_F(PlantedFileInfoLink, IsNeitherReadNorWrittenThrough) {
    EXPECT_EQ(ask(R"({"cmd":"getfileinfo"})"), framed(R"({"cmd":"getfileinfo","body":{},"code":0})"));
    EXPECT_TRUE(log.contains("fileinfo_debug.json is not read"));
    EXPECT_EQ(push("pushed.lua", "x"), 0);
    struct stat info {};
    // Saved within 5 s of frame time.
    EXPECT_TRUE(testkit::FrameStepper().stepUntil(
        [&] { return lstat((area + "fileinfo_debug.json").c_str(), &info) == 0 && S_ISREG(info.st_mode); },
        std::chrono::seconds(20)));
    EXPECT_EQ(testkit::readFile(area + "fileinfo_debug.json"), R"({"pushed.lua":"0"})");
    EXPECT_EQ(testkit::readFile(outside + "secret.json"), secret);
}

// The area's own folder left as a link to a folder outside: pushes and removals are refused as
// through any other link, and nothing outside is written or removed.
class PlantedAreaLink : public DevServerArea {
protected:
    void plantBeforeStart() override {
        testkit::writeFileAtomically(outside + "victim.txt", "outside");
        ASSERT_EQ(symlink(outside.c_str(), (folder.path() + "debugruntime").c_str()), 0);
    }
};

TEST_F(PlantedAreaLink, PushesAndRemovalsStayOut) {
    EXPECT_EQ(push("pushed.txt", "x"), 3);
    EXPECT_EQ(push("sub/pushed.txt", "x"), 3);
    EXPECT_EQ(ask(R"({"cmd":"remove","files":["victim.txt"]})"),
              framed(R"({"cmd":"remove","body":{"victim.txt":2},"code":0})"));
    EXPECT_EQ(testkit::readFile(outside + "victim.txt"), "outside");
    EXPECT_NE(access((outside + "pushed.txt").c_str(), F_OK), 0);
    EXPECT_NE(access((outside + "sub").c_str(), F_OK), 0);
}

// A removal past its deadline goes on by one name a call, so the frames it is spread over each do
// a slice of it however deep its names.
TEST_F(DevServerArea, ARemovalPastItsDeadlineRemovesOneNameACall) {
    const char* names[] = {"a.lua", "b.lua", "c.lua"};
    for (const char* name : names)
        testkit::writeFileAtomically(area + name, "x");
    RuntimeRequest request;
    ASSERT_TRUE(request.parse(R"({"cmd":"remove","files":["a.lua","b.lua","c.lua"]})"));
    for (size_t call = 0; call < 3; ++call) {
        EXPECT_EQ(request.proceed(RuntimeRequest::Clock::time_point::min()), call == 2) << call;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(access((area + names[i]).c_str(), F_OK) == 0, i > call) << call << names[i];
    }
    EXPECT_EQ(request.replyText(), R"({"cmd":"remove","body":{},"code":0})");
}

// One console line removing 1100 files, each 440 folders deep (under a line's limit, each name
// within the name limit): the files are gone, and the request after it sees that.
TEST_F(DevServerArea, ADeepRemovalGoesThroughEveryName) {
    std::string deep;
    for (int i = 0; i < 440; ++i) {
        deep += "d/";
        ASSERT_EQ(mkdir((area + deep).c_str(), 0755), 0);
    }
    const int folderFd = open((area + deep).c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folderFd, 0);
    std::string request = R"({"cmd":"remove","files":[)";
    for (int i = 0; i < 1100; ++i) {
        const std::string leaf = "f" + std::to_string(i);
        ::close(openat(folderFd, leaf.c_str(), O_WRONLY | O_CREAT, 0644));
        request += (i ? ",\"" : "\"") + deep + leaf + "\"";
    }
    request += "]}";
    ASSERT_LT(request.size() + 20, cocos2d::Console::kMaxLineLength);
    ASSERT_LE((deep + "f1099").size(), FileServer::kMaxPathLength);

    FileServer::getInstance()->setFileTime(deep + "f0", 1);
    FileServer::getInstance()->setFileTime(deep + "f1099", 2);
    FileServer::getInstance()->setFileTime("kept.lua", 3);
    testkit::FrameStepper().step(3);
    // A request sent after it is answered after it, and sees what it did.
    console->send("sendrequest " + request + "\nsendrequest {\"cmd\":\"getfileinfo\"}\n");
    std::string removed, info;
    testkit::FrameStepper().stepUntil(
        [&] {
            received += console->receiveSome(std::chrono::milliseconds(1));
            (removed.empty() ? removed : info) = playertest::takeFrame(received);
            return !info.empty();
        },
        std::chrono::seconds(60));
    EXPECT_EQ(removed, framed(R"({"cmd":"remove","body":{},"code":0})"));
    EXPECT_EQ(info, framed(R"({"cmd":"getfileinfo","body":{"kept.lua":"3"},"code":0})"));
    EXPECT_NE(faccessat(folderFd, "f0", F_OK, 0), 0);
    EXPECT_NE(faccessat(folderFd, "f1099", F_OK, 0), 0);
    ::close(folderFd);
}

// start, then 750 bytes of folders.
std::string longName(const std::string& start) {
    std::string name = start;
    for (int i = 0; i < 15; ++i)
        name += "/" + std::string(49, 'n');
    return name;
}

// A tool recording more names than the map holds (24,000 names of 750 bytes, 18 MB as text): the
// map stops at its bound, a new push past it is refused with a log line, a "getfileinfo" reply
// still reaches the client, and the map saved on its schedule is the one the reply gives.
TEST_F(DevServerArea, TheFileInfoMapIsBounded) {
    FileServer* server = FileServer::getInstance();
    for (int i = 0; i < 24000; ++i)
        server->setFileTime(longName(std::to_string(i)), 1700000000);
    EXPECT_EQ(push(longName("past-the-bound"), "x"), 3);
    EXPECT_TRUE(log.contains("the file-info map would pass"));
    EXPECT_FALSE(server->setFileTime(longName("past-the-bound"), 1));
    EXPECT_NE(access((area + "past-the-bound").c_str(), F_OK), 0);
    EXPECT_EQ(push(longName("0"), "replaced"), 0);

    testkit::FrameStepper().step(3);
    console->send("sendrequest {\"cmd\":\"getfileinfo\"}\n");
    std::string frame;
    std::string saved;
    rapidjson::Document onDisk;
    // The map is saved within 5 s of frame time once it changed (300 frames of 1/60 s).
    testkit::FrameStepper().stepUntil(
        [&] {
            received += console->receiveSome(std::chrono::milliseconds(1));
            if (frame.empty())
                frame = playertest::takeFrame(received);
            saved = testkit::readFile(area + "fileinfo_debug.json");
            return !frame.empty() && !onDisk.Parse(saved.data(), saved.size()).HasParseError() &&
                   onDisk.MemberCount() > 500;
        },
        std::chrono::seconds(60));
    ASSERT_FALSE(frame.empty());
    EXPECT_LT(frame.size(), ConsoleCommand::kReplyRoom);
    rapidjson::Document reply;
    const size_t colon = frame.find(':');
    ASSERT_FALSE(reply.Parse(frame.data() + colon + 1, frame.size() - colon - 1).HasParseError());
    EXPECT_LE(saved.size(), FileInfoMap::kMaxBytes);
    EXPECT_EQ(onDisk, reply["body"]);
}

} // namespace
