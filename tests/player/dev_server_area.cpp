// The development servers, started as the runtime registry starts them, kept to the push area
// whatever a hostile tool planted in it: a link to a folder outside, a named pipe, a hard link
// to a file outside; and command texts taken whole, a NUL inside them included.

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "player/runtime/FileServer.h"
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
        RuntimeEngine::getInstance()->run();
        area = FileServer::getInstance()->getWritePath();
        ASSERT_TRUE(cocos2d::FileUtils::getInstance()->createDirectory(area));
        ASSERT_TRUE(cocos2d::FileUtils::getInstance()->createDirectory(outside));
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
    std::string area;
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

} // namespace
