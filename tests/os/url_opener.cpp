// The desktop opener is started with an argument vector: the address arrives as one argument,
// whatever characters it holds, and no shell ever sees it.

#include "os/process/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

using namespace zant;

namespace {

class UrlOpener : public ::testing::Test {
protected:
    void SetUp() override {
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // A stand-in xdg-open that records its argument count and arguments.
        const std::string script =
            folder.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record() + ".part\"\nmv \"" +
                                         record() + ".part\" \"" + record() + "\"\n");
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder.path() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    std::string record() const { return folder.path() + "record.txt"; }

    // The stand-in's record, waited for up to 10 s.
    std::string waitForRecord() const {
        std::string text;
        testkit::waitUntil(
            [&] {
                text = testkit::readFile(record());
                return !text.empty();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(10));
        return text;
    }

    testkit::TempFolder folder{"zant-opener"};
    std::string savedPath;
};

TEST_F(UrlOpener, AddressIsOneArgumentEvenWithShellCharacters) {
    const std::string address = "https://t.me/x?a=1&b=$(touch " + folder.path() + "pwned);c='d' e";
    ASSERT_TRUE(os::openWithDesktop(address));
    EXPECT_EQ("1\n" + address + "\n", waitForRecord());
    EXPECT_TRUE(testkit::readFile(folder.path() + "pwned").empty());
}

TEST_F(UrlOpener, MissingOpenerFails) {
    setenv("PATH", (folder.path() + "empty").c_str(), 1);
    EXPECT_FALSE(os::openWithDesktop("https://example.invalid/"));
}

} // namespace
