/*
 * Small string helpers for path lists and quoted command-line arguments. splitNonEmpty filters the
 * pieces of splitKeepingInnerEmpty, and unquoteArgument reverses quoteArgument.
 */
#include "player/settings/PathList.h"

namespace player {

std::string rewriteSeparators(std::string path, char separator) {
    for (char& c : path) {
        if (c == '/' || c == '\\') {
            c = separator;
        }
    }
    return path;
}

std::vector<std::string> splitNonEmpty(const std::string& list) {
    std::vector<std::string> pieces;
    for (const std::string& piece : splitKeepingInnerEmpty(list)) {
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
    }
    return pieces;
}

std::vector<std::string> splitKeepingInnerEmpty(const std::string& list) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    // start ends one past the last ';', so a trailing ';' leaves start equal to the size and adds
    // no piece.
    for (auto end = list.find(';'); end != std::string::npos; end = list.find(';', start)) {
        pieces.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    if (start < list.size()) {
        pieces.push_back(list.substr(start));
    }
    return pieces;
}

std::string quoteArgument(const std::string& text) {
    std::string quoted = "\"" + text;
    if (!text.empty() && text.back() == '\\') {
        quoted += '\\';
    }
    return quoted + "\"";
}

std::string unquoteArgument(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return text;
    }
    std::string inner = text.substr(1, text.size() - 2);
    if (inner.size() >= 2 && inner.compare(inner.size() - 2, 2, "\\\\") == 0) {
        inner.pop_back();
    }
    return inner;
}

} // namespace player
