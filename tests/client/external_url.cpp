// Links leaving the game: only https, http and tg addresses reach the desktop opener (a stand-in
// xdg-open on PATH records what it gets); others are refused and logged by a scheme the client
// knows, or "other".

#include "client/services/ExternalUrl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"
#include "tests/kit/WaitUntil.h"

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
        std::string text;
        testkit::waitUntil(
            [&] {
                text = testkit::readFile(folder.path() + "opened.txt");
                return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count;
            },
            std::chrono::seconds(10), std::chrono::milliseconds(10));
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

struct RefusedLink {
    const char* url;
    const char* loggedScheme;
};

// The log names a scheme the client knows and says "other" for any other: the text before the
// ":" is the address's own and may carry anything.
TEST_F(ExternalUrl, OtherAddressesAreRefusedAndLoggedByAKnownSchemeOrOther) {
    testkit::LogCapture log;
    const RefusedLink refused[] = {
        {"file:///etc/passwd?token=SECRET1", "file"},
        {"javascript:alert(1)#SECRET2", "javascript"},
        {"ftp://user:SECRET3@host/SECRET4/login", "ftp"},
        {"data:text/html,SECRET5", "data"},
        {"MailTo:SECRET9@example.invalid", "mailto"},
        {"about:blank#SECRET10", "about"},
        {"-h", "other"},
        {"tg", "other"},
        {"https:", "https"},
        {"httpsx://host/SECRET6", "other"},
        {"ttps://host/SECRET11", "other"},
        {" https://leading.blank/SECRET7", "other"},
        {"a\nforged log line:SECRET8", "other"},
        {"SECRET12:rest", "other"},
        {"x-token-SECRET13://host", "other"},
    };
    for (const auto& link : refused) {
        EXPECT_FALSE(zant::openExternalUrl(link.url)) << link.url;
        ASSERT_FALSE(log.lines().empty()) << link.url;
        EXPECT_EQ(std::string("[ZANT] openExternalUrl refused an address of scheme \"") + link.loggedScheme + "\"",
                  log.lines().back())
            << link.url;
    }
    EXPECT_FALSE(zant::openExternalUrl(""));
    for (const char* secret : {"SECRET", "passwd", "alert", "host", "leading", "forged", "httpsx", "ttps:", "x-token"})
        EXPECT_FALSE(log.contains(secret)) << secret;
    EXPECT_EQ(std::size(refused), log.count("openExternalUrl refused"));
    // Nothing reached the opener (an allowed address afterwards is the only line).
    EXPECT_TRUE(zant::openExternalUrl("https://after/"));
    EXPECT_EQ("https://after/\n", opened(1));
}

} // namespace
