// The Lua test runner as CTest uses it: its tally, its exit code and its script key options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua-host/scripts/Xxtea.h"
#include "tests/kit/ChildProcess.h"
#include "tests/kit/TestFiles.h"

namespace {

// Sixteen characters, matching the key length of 16 passed to the encryption below.
const char* const kKey = "runner-test-key!";
const char* const kSign = "ZRUN01";

class LuaTestRunner : public ::testing::Test {
protected:
    struct Outcome {
        int exitCode;
        std::string output;
    };

    Outcome runRunner(std::vector<std::string> arguments) {
        // Puts the runner's path first and captures its output in a file in the temporary folder.
        // The result is the exit code with that text.
        arguments.insert(arguments.begin(), testkit::executableFolder() + "zant-lua-test");
        const std::string outputFile = folder.path() + "/output.txt";
        const int exitCode = testkit::runProgram(arguments, outputFile);
        return {exitCode, testkit::readFile(outputFile)};
    }

    std::string writeScript(const std::string& name, const std::string& contents) {
        const std::string path = folder.path() + "/" + name;
        testkit::writeFileAtomically(path, contents);
        return path;
    }

    std::string encrypted(const std::string& source) {
        const auto* key = reinterpret_cast<const unsigned char*>(kKey);
        std::vector<unsigned char> cipher =
            cocos2d::xxteaEncrypt(reinterpret_cast<const unsigned char*>(source.data()), source.size(), key, 16);
        // An encrypted script is the sign followed by the ciphertext. The runner is given both
        // through --script-key and --script-sign.
        return std::string(kSign) + std::string(cipher.begin(), cipher.end());
    }

    testkit::TempFolder folder{"zant-lua-runner"};
};

const char* const kMixedCases = R"(
testkit.test("passes", function() assert(1 + 1 == 2) end)
testkit.test("fails", function() error("deliberate failure") end)
testkit.test("passes too", function() assert(cc.Node ~= nil) end)
)";

TEST_F(LuaTestRunner, CountsCasesAndFailsOnAnyFailure) {
    const Outcome outcome = runRunner({writeScript("mixed.lua", kMixedCases)});
    // Any failed case makes the exit code 1. The output carries the tally, the error text and a
    // traceback.
    EXPECT_EQ(1, outcome.exitCode);
    EXPECT_NE(std::string::npos, outcome.output.find("2 passed, 1 failed")) << outcome.output;
    EXPECT_NE(std::string::npos, outcome.output.find("deliberate failure")) << outcome.output;
    EXPECT_NE(std::string::npos, outcome.output.find("stack traceback")) << outcome.output;
}

TEST_F(LuaTestRunner, FileWithoutCasesCountsAsOne) {
    // A script that registers no cases counts as one passing case. A script that does not compile
    // counts as one failure.
    const Outcome good = runRunner({writeScript("plain.lua", "assert(true)"), writeScript("plain2.lua", "x = 1")});
    EXPECT_EQ(0, good.exitCode);
    EXPECT_NE(std::string::npos, good.output.find("2 passed, 0 failed")) << good.output;

    const Outcome bad = runRunner({writeScript("broken.lua", "this is not lua")});
    EXPECT_EQ(1, bad.exitCode);
    EXPECT_NE(std::string::npos, bad.output.find("0 passed, 1 failed")) << bad.output;
}

TEST_F(LuaTestRunner, EncryptedFileNeedsTheKeyAndSign) {
    const std::string script = writeScript("secret.lua", encrypted("testkit.test('decrypted', function() end)"));
    const Outcome withKey = runRunner({"--script-key", kKey, "--script-sign", kSign, script});
    EXPECT_EQ(0, withKey.exitCode) << withKey.output;
    EXPECT_NE(std::string::npos, withKey.output.find("1 passed, 0 failed")) << withKey.output;

    // The right sign with another key fails the run with exit code 1.
    const Outcome wrongKey = runRunner({"--script-key", "another-key-0000", "--script-sign", kSign, script});
    EXPECT_EQ(1, wrongKey.exitCode) << wrongKey.output;
}

TEST_F(LuaTestRunner, BadCommandLinesAreRefused) {
    const std::string script = writeScript("ok.lua", "assert(true)");
    // Exit code 2 answers no arguments, a key without a sign, an unknown option, and a trailing
    // option with no value.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"--script-key", kKey, script}, {"--unknown", script}, {script, "--script-sign"}};
    for (const auto& arguments : cases)
        EXPECT_EQ(2, runRunner(arguments).exitCode) << arguments.size();
}

} // namespace
