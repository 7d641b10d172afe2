#pragma once

// A command line as one text (what a program's arguments are given as) cut into the words of an
// argument vector, so that no shell ever reads it.

#include <string>
#include <vector>

namespace zant {
namespace os {

// Blanks (space, tab, line ends) separate words. Double quotes group blanks into a word, and in
// them a backslash makes a following '"' or '\' plain; single quotes group everything up to the
// next single quote; outside quotes a backslash makes the next character plain. Quotes join the
// word they touch ("a"b is ab), "" is an empty word, and an unclosed quote runs to the end.
std::vector<std::string> splitCommandLine(const std::string& text);

} // namespace os
} // namespace zant
