// The clipboard line a paste takes: the first non-blank line, cleaned and cut for one field.

#include "client/text-input/ClipboardLine.h"

#include <gtest/gtest.h>

using zant::sanitizeClipboardText;

namespace {

// name becomes the suffix of each instantiated test's name.
struct LineCase {
    const char* name;
    std::u16string clipboard;
    std::u16string pasted;
};

class ClipboardLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ClipboardLine, TakesTheFirstNonBlankLineCleaned) {
    EXPECT_EQ(GetParam().pasted, sanitizeClipboardText(GetParam().clipboard));
}

// Cases: U+2028, U+2029, NEL, VT, FF and a lone CR each end a line. A tab becomes one space each
// and NBSP becomes a space. BOM, zero-width space, soft hyphen, bidi override, word joiner and
// control codes are dropped. A valid surrogate pair is kept while lone halves are dropped. A line
// holding only dropped characters counts as blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardLine,
    ::testing::Values(
        LineCase{"plain", u"hello", u"hello"},
        LineCase{"blank_lines_first", u"\r\n  \t\r\n\u3000\n  first line  \nsecond", u"first line"},
        LineCase{"every_break_kind",
                 u"\u2028\u2029\u0085\x0b\x0c"
                 u"a\rb",
                 u"a"},
        LineCase{"tabs_become_spaces_unmerged", u"a\t\tb\u00a0c", u"a  b c"},
        LineCase{"invisible_characters_dropped", u"\ufeffa\u200bb\u00adc\u202ed\u2060e\x01\x7f\x9f", u"abcde"},
        LineCase{"pairs_kept_broken_surrogates_dropped", u"\xd83d\xde00x\xd83dy\xde00z\xd83d", u"\xd83d\xde00xyz"},
        LineCase{"only_blank_lines", u" \n\t\n\u200b\n", u""}, LineCase{"empty", u"", u""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// With 255 units before an emoji pair, the pair would straddle the 256-unit limit, so the whole
// pair is dropped and 255 units remain.
TEST(ClipboardLineLength, KeepsAtMost256UnitsAndNeverHalfAPair) {
    EXPECT_EQ(std::u16string(256, u'x'), sanitizeClipboardText(std::u16string(300, u'x')));

    std::u16string pairAcrossTheCut(255, u'x');
    pairAcrossTheCut += u"\xd83d\xde00tail";
    EXPECT_EQ(std::u16string(255, u'x'), sanitizeClipboardText(pairAcrossTheCut));

    // Trimming comes before the cut.
    EXPECT_EQ(std::u16string(256, u'y'), sanitizeClipboardText(u"   " + std::u16string(256, u'y') + u"  "));
}

} // namespace
