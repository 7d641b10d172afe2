#include "os/process/CommandLineWords.h"

namespace zant {
namespace os {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Appends the quoted part that starts after the opening quote at `at`; returns the position
// after the closing quote (or the end).
size_t readQuoted(const std::string& text, size_t at, char quote, std::string& word) {
    while (at < text.size() && text[at] != quote) {
        if (quote == '"' && text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\'))
            ++at;
        word += text[at++];
    }
    return at + 1;
}

} // namespace

std::vector<std::string> splitCommandLine(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
        if (at >= text.size())
            return words;
        std::string word;
        while (at < text.size() && !isBlank(text[at])) {
            const char c = text[at];
            if (c == '"' || c == '\'') {
                at = readQuoted(text, at + 1, c, word);
            } else {
                if (c == '\\' && at + 1 < text.size())
                    ++at;
                word += text[at++];
            }
        }
        words.push_back(word);
    }
}

} // namespace os
} // namespace zant
