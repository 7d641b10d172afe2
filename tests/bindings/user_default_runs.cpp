// cc.UserDefault across two processes: one run of the Lua test runner stores values, a second
// one finds them in the file the first left in the writable folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/kit/ChildProcess.h"
#include "tests/kit/TestFiles.h"

namespace {

// Runs the script in a new runner process for `phase`; the runner's output.
std::string runPhase(const testkit::TempFolder& folder, const std::string& phase) {
    setenv("ZANT_TEST_WRITABLE", (folder.path() + "writable/").c_str(), 1);
    setenv("ZANT_TEST_PHASE", phase.c_str(), 1);
    const std::string output = folder.path() + phase + ".txt";
    const int exitCode = testkit::runProgram({testkit::executableFolder() + "zant-lua-test",
                                              std::string(ZANT_SOURCE_DIR) + "/tests/bindings/runs/user_default.lua"},
                                             output, std::chrono::seconds(60));
    const std::string text = testkit::readFile(output);
    EXPECT_EQ(exitCode, 0) << text;
    EXPECT_NE(text.find("1 passed, 0 failed"), std::string::npos) << text;
    return text;
}

} // namespace

TEST(UserDefaultRuns, ValuesSetInOneRunAreReadInTheNext) {
    testkit::TempFolder folder{"zant-user-default"};
    runPhase(folder, "write");
    const std::string stored = testkit::readFile(folder.path() + "writable/UserDefault.json");
    EXPECT_NE(stored.find("\"plain\":\"a value\""), std::string::npos) << stored;
    runPhase(folder, "read");
    // Reading changed nothing on disk.
    EXPECT_EQ(testkit::readFile(folder.path() + "writable/UserDefault.json"), stored);
}
