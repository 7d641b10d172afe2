/*
 * Checks zant::splitString against a table of inputs split at blanks, tabs and line feeds. A run
 * of separators cuts once, a leading separator gives one empty first piece, trailing separators
 * add nothing, and an empty text gives one empty piece. A second test shows that pieces are
 * appended to whatever the vector already holds.
 */
#include "client/common/SplitString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* text;
    std::vector<std::string> pieces;
};

TEST(SplitString, PiecesAtBlanksTabsAndLineFeeds) {
    const Case cases[] = {
        {"abc 5", {"abc", "5"}},
        {"abc\t5\n", {"abc", "5"}},
        {"abc  \t\n 5", {"abc", "5"}}, // a run of separators counts as one
        {" abc 5", {"", "abc", "5"}},  // a leading separator gives one empty piece
        {"  \t abc", {"", "abc"}},
        {"abc 5 \n\n", {"abc", "5"}}, // trailing separators add nothing
        {"", {""}},
        {"abc", {"abc"}},
        {"abc 9\nextra", {"abc", "9", "extra"}},
        {"http://gw/x\n", {"http://gw/x"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        zant::splitString(c.text, " \t\n", pieces);
        // The streamed text names the failing input, since the table rows carry no names.
        EXPECT_EQ(pieces, c.pieces) << '"' << c.text << '"';
    }
}

TEST(SplitString, AppendsToWhatTheListHolds) {
    std::vector<std::string> pieces = {"kept"};
    zant::splitString("28,404", ",", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "28", "404"}));
}

} // namespace
