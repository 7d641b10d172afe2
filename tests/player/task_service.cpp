// Tasks with real child processes, polled by the engine's frames: short output, output past
// the kept 16 KiB, a 1 MiB writer that must finish, exit codes, stop, a missing executable,
// the end event named after the task, the service's table of tasks, and the console form.

#include "engine/base/Director.h"
#include "engine/base/events/EventCustom.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "player/services/PlayerTaskServiceWin.h"
#include "tests/kit/FrameStepper.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using player::PlayerTask;
using player::PlayerTaskServiceWin;

namespace {

// The kept output must stop within one read of kKept: more than 16384 bytes, but at most 16384 +
// 4095.
constexpr size_t kKept = 16384;
constexpr size_t kRead = 4095;

class TaskTest : public testing::Test {
protected:
    ~TaskTest() override {
        service.reset();
        for (auto* listener : listeners)
            dispatcher()->removeEventListener(listener);
        testkit::FrameStepper::resetDirector();
    }

    static cocos2d::EventDispatcher* dispatcher() { return cocos2d::Director::getInstance()->getEventDispatcher(); }

    // A running count of the end events of the task.
    PlayerTask* make(const std::string& name, const std::string& executable, const std::string& arguments) {
        listeners.push_back(
            dispatcher()->addCustomEventListener(name, [this, name](cocos2d::EventCustom*) { ++ends[name]; }));
        return service->createTask(name, executable, arguments);
    }

    bool runToEnd(PlayerTask* task, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        // Completion is seen only as frames are polled, so frames are stepped until it shows. The
        // call returns false on timeout.
        return frames.stepUntil([task] { return task->isCompleted(); }, timeout);
    }

    // True when no child of this process is left, not even one waiting to be reaped.
    static bool noChildLeft() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

    testkit::LogCapture log;
    testkit::FrameStepper frames;
    std::unique_ptr<PlayerTaskServiceWin> service = std::make_unique<PlayerTaskServiceWin>(nullptr);
    std::vector<cocos2d::EventListenerCustom*> listeners;
    // The end-event count per task name; operator[] makes a name with no events read as 0.
    std::map<std::string, int> ends;
};

TEST_F(TaskTest, ShortOutputExitCodeAndOneEndEvent) {
    // The arguments are split shell-style: "wide world" stays one word and 'it''s' joins to its.
    // So printf writes "wide world, its!", with no trailing newline.
    PlayerTask* task = make("greet", "printf", R"("%s, %s!" "wide world" 'it''s')");
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->isIdle());
    EXPECT_EQ(task->getName(), "greet");
    EXPECT_EQ(task->getExecutePath(), "printf");
    ASSERT_TRUE(task->run());
    EXPECT_TRUE(task->isRunning());
    ASSERT_TRUE(runToEnd(task));
    EXPECT_EQ(task->getOutput(), "wide world, its!");
    EXPECT_EQ(task->getResultCode(), 0);
    EXPECT_GT(task->getLifetime(), 0.0f);
    EXPECT_EQ(ends["greet"], 1);
    // The finished output is also logged with a "CMD: " prefix.
    EXPECT_TRUE(log.contains("CMD: wide world, its!"));
    EXPECT_TRUE(noChildLeft());

    // Further frames must not fire the end event again.
    frames.step(3);
    EXPECT_EQ(ends["greet"], 1);
    log.clear();
    // A completed task is not idle, so run refuses and logs the reason.
    EXPECT_FALSE(task->run());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"PlayerTaskWin::run() - task is not idle"});
}

TEST_F(TaskTest, ExitCodesAndSignals) {
    struct Case {
        const char* arguments;
        int code;
    };
    // A child killed by SIGTERM reports 128 + 15 = 143, the shell's convention for a signal.
    const Case cases[] = {{"-c 'exit 3'", 3}, {"-c 'echo oops >&2; exit 0'", 0}, {"-c 'kill -TERM $$'", 128 + 15}};
    int index = 0;
    for (const Case& c : cases) {
        PlayerTask* task = make("code" + std::to_string(index++), "/bin/sh", c.arguments);
        ASSERT_TRUE(task->run());
        ASSERT_TRUE(runToEnd(task)) << c.arguments;
        EXPECT_EQ(task->getResultCode(), c.code) << c.arguments;
    }
    // Standard error goes into the output too.
    EXPECT_EQ(service->getTask("code1")->getOutput(), "oops\n");
}

TEST_F(TaskTest, OutputPastTheLimitKeepsTheFirstReadsOnly) {
    std::string expected;
    for (int i = 1; i <= 10000; ++i)
        expected += std::to_string(i) + "\n";
    // seq writes 48894 bytes in all, far over kKept, so only a prefix of between 16385 and 20479
    // bytes may remain.
    PlayerTask* task = make("count", "seq", "1 10000");
    ASSERT_TRUE(task->run());
    ASSERT_TRUE(runToEnd(task));
    EXPECT_EQ(task->getResultCode(), 0);
    const std::string& output = task->getOutput();
    EXPECT_GT(output.size(), kKept);
    EXPECT_LE(output.size(), kKept + kRead);
    // The kept text is the start of the stream, so the later reads are what get dropped.
    EXPECT_EQ(output, expected.substr(0, output.size()));
}

// A child that writes far more than a pipe holds ends on its own: the pipe is always drained.
TEST_F(TaskTest, AMegabyteWriterDoesNotHang) {
    // 1048576 bytes is far more than a pipe holds.
    PlayerTask* task = make("flood", "head", "-c 1048576 /dev/zero");
    ASSERT_TRUE(task->run());
    ASSERT_TRUE(runToEnd(task, std::chrono::seconds(10)));
    EXPECT_EQ(task->getResultCode(), 0);
    EXPECT_LE(task->getOutput().size(), kKept + kRead);
    EXPECT_EQ(ends["flood"], 1);
}

TEST_F(TaskTest, StopEndsTheChild) {
    PlayerTask* task = make("sleeper", "sleep", "30");
    ASSERT_TRUE(task->run());
    frames.step(2);
    EXPECT_TRUE(task->isRunning());
    // stop is synchronous: with no frame stepped, the task is completed with result code -1, its
    // end event has fired once, and the child is reaped.
    task->stop();
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(task->getResultCode(), -1);
    EXPECT_EQ(ends["sleeper"], 1);
    EXPECT_TRUE(noChildLeft());
    frames.step(2);
    EXPECT_EQ(ends["sleeper"], 1);
}

TEST_F(TaskTest, MissingExecutableCompletesWithOneEndEvent) {
    PlayerTask* task = make("missing", "/nonexistent/program", "--flag");
    // A failed launch still completes the task, fires one end event, and logs "CMD: " with empty
    // output.
    EXPECT_FALSE(task->run());
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(ends["missing"], 1);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "PlayerTaskWin::run() - create process failed, for execute /nonexistent/program", "CMD: "}));
}

TEST_F(TaskTest, TheServiceKeepsTasksByName) {
    PlayerTask* first = make("job", "sleep", "30");
    EXPECT_EQ(service->getTask("job"), first);
    EXPECT_EQ(service->getTask("other"), nullptr);
    // A duplicate name yields nullptr plus an assertion, and the first task stays registered.
    EXPECT_EQ(service->createTask("job", "true", ""), nullptr);
    EXPECT_EQ(log.assertions(), std::vector<std::string>{"Task already exists."});
    EXPECT_EQ(service->getTask("job"), first);

    // Removing a running task stops it first; unknown names are ignored.
    ASSERT_TRUE(first->run());
    // Removing a running task ends its child and fires its end event.
    service->removeTask("job");
    service->removeTask("never there");
    EXPECT_EQ(service->getTask("job"), nullptr);
    EXPECT_EQ(ends["job"], 1);
    EXPECT_TRUE(noChildLeft());

    // The service stops every task it still has when it goes.
    PlayerTask* left = make("left", "sleep", "30");
    ASSERT_TRUE(left->run());
    // Destroying the service stops the task still running, as the fixture destructor relies on.
    service.reset();
    EXPECT_EQ(ends["left"], 1);
    EXPECT_TRUE(noChildLeft());
}

TEST_F(TaskTest, RunInConsoleHandsTheWordsToATerminal) {
    testkit::TempFolder folder("zant-console");
    const std::string record = folder.path() + "argv.txt";
    // The fake terminal writes each argument in brackets to a .part file, then renames it. The
    // rename means the poll below never reads a half-written record.
    const std::string terminal =
        folder.write("x-terminal-emulator", "#!/bin/sh\nfor word in \"$@\"; do echo \"[$word]\"; "
                                            "done > '" +
                                                record + ".part'\nmv '" + record + ".part' '" + record + "'\n");
    // 0700 makes the script executable, so it can be found and run from PATH.
    chmod(terminal.c_str(), 0700);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (folder.path() + ":" + path).c_str(), 1);

    PlayerTask* task = make("console", "/opt/tools/build", "--target \"two words\" x");
    task->runInConsole();
    // PATH is restored straight after the call, so the terminal has to be looked up inside
    // runInConsole for the record to appear.
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(task->isIdle());
    EXPECT_TRUE(task->getOutput().empty());
    // Polls the file every 10 ms for up to 10 s without stepping frames; the terminal runs apart
    // from the task.
    testkit::waitUntil([&] { return !testkit::readFile(record).empty(); }, std::chrono::seconds(10),
                       std::chrono::milliseconds(10));
    // The terminal gets -e, the executable, then the arguments split with quotes honoured, so "two
    // words" stays one argument.
    EXPECT_EQ(testkit::readFile(record), "[-e]\n[/opt/tools/build]\n[--target]\n[two words]\n[x]\n");
    // A console run fires no end event, and the task stays idle with empty output.
    EXPECT_EQ(ends["console"], 0);
}

} // namespace
