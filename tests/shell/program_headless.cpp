// The real zant-client program, started as a child process: it must come up, run the requested
// number of frames and end cleanly, with or without a display, and boot the game's scripts.

#include "tests/kit/ChildProcess.h"
#include "tests/kit/Display.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const clientPath = ZANT_BINARY_DIR "/bin/zant-client";
const char* const sampleDir = ZANT_SOURCE_DIR "/sample";

struct ClientRun {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Environment variables for one child; the previous values come back afterwards.
class ScopedEnv {
public:
    explicit ScopedEnv(const std::vector<std::pair<std::string, const char*>>& values) {
        for (const auto& entry : values) {
            const char* old = std::getenv(entry.first.c_str());
            _saved.push_back({entry.first, old ? std::string(old) : std::string(), old != nullptr});
            if (entry.second)
                setenv(entry.first.c_str(), entry.second, 1);
            else
                unsetenv(entry.first.c_str());
        }
    }
    ~ScopedEnv() {
        for (const Saved& saved : _saved) {
            if (saved.wasSet)
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            else
                unsetenv(saved.name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        std::string value;
        bool wasSet;
    };
    std::vector<Saved> _saved;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the client to its end (killed after 30 s) and collects what it printed.
ClientRun runClient(const std::vector<std::string>& args) {
    // The program's data in the user's folder stays in the test's own.
    const testkit::TempFolder data("zant-client-data");
    const ScopedEnv dataHome(std::vector<std::pair<std::string, const char*>>{{"XDG_DATA_HOME", data.path().c_str()}});
    const std::string outputFile = "program_headless." + std::to_string(getpid()) + ".out";
    unlink(outputFile.c_str());
    std::vector<std::string> argv{clientPath};
    argv.insert(argv.end(), args.begin(), args.end());
    ClientRun run;
    run.exitCode = testkit::runProgram(argv, outputFile, std::chrono::seconds(30));
    run.output = readFile(outputFile);
    unlink(outputFile.c_str());
    return run;
}

} // namespace

TEST(ProgramHeadless, RunsFramesAndExitsCleanly) {
    ScopedEnv env({{"ZANT_HEADLESS", "1"}, {"ZANT_EXIT_AFTER_FRAMES", "5"}});
    const auto started = std::chrono::steady_clock::now();
    const ClientRun run = runClient({"-workdir", sampleDir});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "GLView: ZANT_HEADLESS=1, running headless")) << run.output;
    EXPECT_TRUE(contains(run.output, "zant-client: 5 frames ran")) << run.output;
    // The loop keeps the 1/60 s frame interval without a window too: 4 waits between 5 frames.
    EXPECT_GE(took, std::chrono::milliseconds(60));
}

// GL is opened with the first window: the loader's own report of a headless run names none of its
// libraries. (X11's client library comes with GLFW, which the program links.)
TEST(ProgramHeadless, LoadsNoWindowSystem) {
    const testkit::TempFolder game("zant-silent-game");
    game.write("src/main.lua", "");
    ScopedEnv env({{"ZANT_HEADLESS", "1"}, {"ZANT_EXIT_AFTER_FRAMES", "5"}, {"LD_DEBUG", "files"}});
    const ClientRun run = runClient({"-workdir", game.path()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(contains(run.output, "file=liblua5.1-c++.so")) << "the loader reported its files";
    for (const char* library : {"libGL.so", "libGLX", "libGLdispatch", "libGLEW", "libEGL", "libgallium", "swrast"})
        EXPECT_FALSE(contains(run.output, std::string("file=") + library)) << library;
}

// No display at all is the same as asking for headless.
TEST(ProgramHeadless, NoDisplayFallsBackToHeadless) {
    ScopedEnv env({{"ZANT_HEADLESS", nullptr},
                   {"DISPLAY", nullptr},
                   {"WAYLAND_DISPLAY", nullptr},
                   {"ZANT_EXIT_AFTER_FRAMES", "3"}});
    const ClientRun run = runClient({"-workdir", sampleDir});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "no display")) << run.output;
    EXPECT_TRUE(contains(run.output, "running headless")) << run.output;
    EXPECT_TRUE(contains(run.output, "zant-client: 3 frames ran")) << run.output;
}

TEST(ProgramHeadless, WindowedUnderDisplay) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    ScopedEnv env({{"ZANT_HEADLESS", nullptr}, {"ZANT_EXIT_AFTER_FRAMES", "5"}});
    const ClientRun run = runClient({"-workdir", sampleDir});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "GLView: OpenGL")) << run.output;
    EXPECT_FALSE(contains(run.output, "running headless")) << run.output;
    EXPECT_TRUE(contains(run.output, "zant-client: 5 frames ran")) << run.output;
}

// The display's scale, asked before the window opens, and the window share one start of GLFW:
// one connection to the X server, whose extension libraries GLFW loads once.
TEST(ProgramHeadless, WindowedStartStartsTheWindowSystemOnce) {
    ZANT_SKIP_WITHOUT_DISPLAY();
    ScopedEnv env({{"ZANT_HEADLESS", nullptr}, {"ZANT_EXIT_AFTER_FRAMES", "2"}, {"LD_DEBUG", "files"}});
    const ClientRun run = runClient({"-workdir", sampleDir});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(contains(run.output, "GLView: OpenGL")) << run.output;
    size_t loads = 0;
    for (size_t at = run.output.find("file=libXrandr.so.2 [0];  dynamically loaded by"); at != std::string::npos;
         at = run.output.find("file=libXrandr.so.2 [0];  dynamically loaded by", at + 1))
        ++loads;
    EXPECT_EQ(loads, 1u) << run.output;
}

// A headless run without a frame limit has no window to close: SIGTERM ends it cleanly.
TEST(ProgramHeadless, TerminateSignalEndsCleanly) {
    const testkit::TempFolder data("zant-client-data");
    ScopedEnv env(
        {{"ZANT_HEADLESS", "1"}, {"ZANT_EXIT_AFTER_FRAMES", nullptr}, {"XDG_DATA_HOME", data.path().c_str()}});
    const std::string outputFile = "program_headless_signal." + std::to_string(getpid()) + ".out";
    unlink(outputFile.c_str());
    testkit::ChildProcess child({clientPath, "-workdir", sampleDir}, outputFile);
    // The game's entry script runs from inside the loop, which is what takes the signal over.
    const char* const booted = "Hello from the zant sample game";
    testkit::waitUntil([&] { return contains(readFile(outputFile), booted); }, std::chrono::seconds(20),
                       std::chrono::milliseconds(10));
    ASSERT_TRUE(contains(readFile(outputFile), booted)) << readFile(outputFile);
    kill(child.pid(), SIGTERM);
    ASSERT_TRUE(child.waitForExit(std::chrono::seconds(20)));
    const std::string output = readFile(outputFile);
    unlink(outputFile.c_str());
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_TRUE(contains(output, "stopped by a signal")) << output;
    EXPECT_TRUE(contains(output, "frames ran")) << output;
}

// Without a gateway file the update is skipped and the sample's entry script runs.
TEST(ProgramHeadless, SampleGameBootsWithoutAnUpdate) {
    ScopedEnv env({{"ZANT_HEADLESS", "1"}, {"ZANT_EXIT_AFTER_FRAMES", "30"}});
    const ClientRun run = runClient({"-workdir", sampleDir});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const size_t skipped = run.output.find("no gateway file. skip update.");
    const size_t booted = run.output.find("[LUA-print] Hello from the zant sample game");
    ASSERT_NE(skipped, std::string::npos) << run.output;
    ASSERT_NE(booted, std::string::npos) << run.output;
    EXPECT_LT(skipped, booted);
    EXPECT_TRUE(contains(run.output, "    project dir: " ZANT_SOURCE_DIR "/sample/")) << run.output;
}

TEST(ProgramHeadless, MissingGameFolderFails) {
    ScopedEnv env({{"ZANT_HEADLESS", "1"}, {"ZANT_EXIT_AFTER_FRAMES", "1"}});
    const std::vector<std::vector<std::string>> cases = {
        {"-workdir", "/nonexistent/zant-sample"},
        {"-workdir", ZANT_SOURCE_DIR "/sample/config.json"},
        {"/nonexistent/zant-sample"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const ClientRun run = runClient(args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_TRUE(contains(run.output, "zant-client: game folder not found: " + args.back() + "/")) << run.output;
        EXPECT_FALSE(contains(run.output, "frames ran")) << run.output;
    }
}
