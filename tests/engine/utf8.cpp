// One UTF-8 sequence at a time: the code point, how many bytes it ran, and whether it was sound.
#include "engine/base/data/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row reads one sequence at offset at in bytes, so the rows starting at 1 also check that
// earlier bytes are skipped. Invalid rows expect U+FFFD, and a length counting the lead byte plus
// the continuation bytes seen before the break: E1 BB then 'x' gives 2, while C4 then 'x' gives 1.
TEST(Utf8, ReadsOneSequenceAndTellsItsLength) {
    const struct {
        const char* name;
        std::string bytes;
        std::size_t at;
        // For valid rows this is the decoded value: C4 90 gives ((0xC4 & 0x1F) << 6) | (0x90 &
        // 0x3F) = 0x110.
        char32_t codePoint;
        std::size_t length;
        bool valid;
    } cases[] = {
        {"ascii", "Ab", 1, U'b', 1, true},
        {"two bytes", "\xC4\x90", 0, U'\u0110', 2, true},
        {"three bytes", "x\xE1\xBB\x9F", 1, U'\u1edf', 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", 0, U'\U0001F600', 4, true},
        {"largest code point", "\xF4\x8F\xBF\xBF", 0, U'\U0010FFFF', 4, true},
        {"stray continuation", "\x80", 0, 0xFFFD, 1, false},
        {"invalid lead", "\xFF", 0, 0xFFFD, 1, false},
        {"cut short by the end", "\xE1\xBB", 0, 0xFFFD, 2, false},
        {"cut short by a non-continuation", "\xE1\xBBx", 0, 0xFFFD, 2, false},
        {"lead then ascii", "\xC4x", 0, 0xFFFD, 1, false},
        {"overlong slash", "\xC0\xAF", 0, 0xFFFD, 2, false},
        {"overlong three bytes", "\xE0\x80\x80", 0, 0xFFFD, 3, false},
        {"surrogate", "\xED\xA0\x80", 0, 0xFFFD, 3, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0xFFFD, 4, false},
    };
    for (const auto& c : cases) {
        const cocos2d::Utf8Sequence seq = cocos2d::readUtf8Sequence(c.bytes, c.at);
        // The loop has no SCOPED_TRACE, so each expectation streams the row's name to identify a
        // failing case.
        EXPECT_EQ(seq.codePoint, c.codePoint) << c.name;
        EXPECT_EQ(seq.length, c.length) << c.name;
        EXPECT_EQ(seq.valid, c.valid) << c.name;
    }
}

} // namespace
