// The quote-aware splitter that turns a task's arguments into an argument vector.

#include "os/process/CommandLineWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Input text and the exact words it must split into.
struct WordsCase {
    const char* text;
    std::vector<std::string> words;
};

class CommandLineWords : public testing::TestWithParam<WordsCase> {};

TEST_P(CommandLineWords, Split) {
    EXPECT_EQ(zant::os::splitCommandLine(GetParam().text), GetParam().words);
}

// Blanks, tabs and newlines separate words, and text with only those gives no words. Quoted parts
// join the text around them, and empty quotes still make an empty word. A backslash escapes
// outside quotes and before a quote or backslash inside double quotes; otherwise it is kept, and
// single quotes keep it everywhere. An unclosed quote runs to the end. Shell characters are plain
// words.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommandLineWords,
    testing::Values(WordsCase{"", {}}, WordsCase{"  \t\n ", {}}, WordsCase{"a b\tc\nd", {"a", "b", "c", "d"}},
                    WordsCase{"  lead  trail  ", {"lead", "trail"}},
                    WordsCase{R"("two words" 'single quoted')", {"two words", "single quoted"}},
                    WordsCase{R"(a"b c"d)", {"ab cd"}}, WordsCase{R"("" x '')", {"", "x", ""}},
                    WordsCase{R"("say \"hi\" \\ \n")", {R"(say "hi" \ \n)"}},
                    WordsCase{R"('no \escapes "here"')", {R"(no \escapes "here")"}},
                    WordsCase{R"(plain\ blank \"q\")", {"plain blank", "\"q\""}},
                    WordsCase{R"("unclosed quote)", {"unclosed quote"}}, WordsCase{"trailing\\", {"trailing\\"}},
                    WordsCase{"; rm -rf / $(x) `y` | z", {";", "rm", "-rf", "/", "$(x)", "`y`", "|", "z"}}));

} // namespace
