// The clipboard for scripts and text fields: a busy clipboard is tried 5 times, 15 ms apart;
// no text fails at once; texts are cut at the first zero unit and at 65536 units.

#include "client/common/ClipboardText.h"
#include "client/common/Utf16Text.h"
#include "os/clipboard/Clipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace zant;

namespace {

class ScriptedClipboard : public os::Clipboard {
public:
    int busyAttempts = 0; // attempts answered Busy before the clipboard answers
    bool hasText = true;
    std::string text;
    int attempts = 0;

    os::ClipboardAttempt readText(std::string& utf8) override {
        if (++attempts <= busyAttempts)
            return os::ClipboardAttempt::Busy;
        if (!hasText)
            return os::ClipboardAttempt::NoText;
        utf8 = text;
        return os::ClipboardAttempt::Done;
    }
    os::ClipboardAttempt writeText(const std::string& utf8) override {
        if (++attempts <= busyAttempts)
            return os::ClipboardAttempt::Busy;
        text = utf8;
        return os::ClipboardAttempt::Done;
    }
};

class ClipboardText : public ::testing::Test {
protected:
    void SetUp() override { os::setClipboardOverride(&clipboard); }
    void TearDown() override { os::setClipboardOverride(nullptr); }
    ScriptedClipboard clipboard;
};

double secondsOf(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ClipboardText, BusyClipboardIsTriedAgain) {
    clipboard.busyAttempts = 4;
    EXPECT_TRUE(writeClipboardText("copied"));
    EXPECT_EQ(5, clipboard.attempts);
    EXPECT_EQ("copied", clipboard.text);
}

TEST_F(ClipboardText, FiveBusyAttemptsFail) {
    clipboard.busyAttempts = 100;
    const double seconds = secondsOf([&] { EXPECT_FALSE(writeClipboardText("lost")); });
    EXPECT_EQ(5, clipboard.attempts);
    EXPECT_GE(seconds, 0.070);
    clipboard.attempts = 0;
    EXPECT_EQ("", readClipboardUtf8());
    EXPECT_EQ(5, clipboard.attempts);
}

TEST_F(ClipboardText, NoTextFailsAtOnce) {
    clipboard.hasText = false;
    std::u16string text = u"stale";
    EXPECT_FALSE(readClipboardText(text));
    EXPECT_EQ(u"", text);
    EXPECT_EQ(1, clipboard.attempts);
    EXPECT_EQ("", readClipboardUtf8());
}

TEST_F(ClipboardText, TextIsCutAtZeroAndAtTheUnitLimit) {
    std::u16string text;
    clipboard.text = std::string("before\0after", 12);
    ASSERT_TRUE(readClipboardText(text));
    EXPECT_EQ(u"before", text);

    clipboard.text = std::string(70000, 'x');
    ASSERT_TRUE(readClipboardText(text));
    EXPECT_EQ(65536u, text.size());

    clipboard.text = "Về game 🎮";
    ASSERT_TRUE(readClipboardText(text));
    EXPECT_EQ(u"Về game 🎮", text);
    EXPECT_EQ("Về game 🎮", readClipboardUtf8());
}

struct Utf8Case {
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16Text, ConversionsAndReplacement) {
    const Utf8Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"Nạp", u"Nạp"},
        {"\xF0\x9F\x8E\xAE", u"\U0001F3AE"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"a\xE2\x82", u"a\uFFFD\uFFFD"},         // cut sequence
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(c.utf16, utf8ToUtf16(c.utf8)) << c.utf8;
    EXPECT_EQ("\xF0\x9F\x8E\xAE", utf16ToUtf8(u"\U0001F3AE"));
    EXPECT_EQ("\xEF\xBF\xBD"
              "a",
              utf16ToUtf8(std::u16string(u"\xD800") + u"a"));
}

} // namespace
