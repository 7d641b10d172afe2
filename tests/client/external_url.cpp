// Links leaving the game: only https, http and tg addresses reach the desktop opener (a stand-in
// xdg-open on PATH records what it gets); others are refused and logged without their query.

#include "client/services/ExternalUrl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"

namespace {

std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    std::sort(lines.begin(), lines.end());
    return lines;
}

class ExternalUrl : public ::testing::Test {
protected:
    void SetUp() override {
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        const std::string script =
            folder.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + folder.path() + "opened.txt\"\n");
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder.path() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // The addresses the stand-in received, once `count` lines are there (waited up to 10 s).
    std::string opened(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string text;
        while (std::chrono::steady_clock::now() < deadline) {
            text = testkit::readFile(folder.path() + "opened.txt");
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    testkit::TempFolder folder{"zant-links"};
    std::string savedPath;
};

TEST_F(ExternalUrl, AllowedSchemesAreOpened) {
    const char* allowed[] = {"https://t.me/zant", "http://example.invalid/a?b=c", "tg://resolve?domain=zant",
                             "HTTPS://EXAMPLE.INVALID/"};
    for (const char* url : allowed)
        EXPECT_TRUE(zant::openExternalUrl(url)) << url;
    // The openers run side by side, so their lines come in any order.
    EXPECT_EQ(sortedLines("https://t.me/zant\nhttp://example.invalid/a?b=c\ntg://resolve?domain=zant\n"
                          "HTTPS://EXAMPLE.INVALID/\n"),
              sortedLines(opened(4)));
}

TEST_F(ExternalUrl, OtherAddressesAreRefusedAndLoggedWithoutQuery) {
    testkit::LogCapture log;
    const char* refused[] = {
        "file:///etc/passwd?token=SECRET1", "javascript:alert(1)#SECRET2", "-h", "tg", "https:", "httpsx://host/",
        " https://leading.blank/"};
    for (const char* url : refused)
        EXPECT_FALSE(zant::openExternalUrl(url)) << url;
    EXPECT_FALSE(zant::openExternalUrl(""));
    EXPECT_TRUE(log.contains("openExternalUrl refused: file:///etc/passwd"));
    EXPECT_TRUE(log.contains("openExternalUrl refused: javascript:alert(1)"));
    EXPECT_FALSE(log.contains("SECRET"));
    EXPECT_EQ(7u, log.count("openExternalUrl refused"));
    // Nothing reached the opener (an allowed address afterwards is the only line).
    EXPECT_TRUE(zant::openExternalUrl("https://after/"));
    EXPECT_EQ("https://after/\n", opened(1));
}

} // namespace
