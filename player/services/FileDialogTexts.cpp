/*
 * Turns the player's extensions text into the zero-separated filter that a file dialog takes, and
 * splits a several-files answer buffer back into full paths. Both rely on one splitter that keeps
 * empty pieces.
 */
#include "player/services/FileDialogTexts.h"

#include <algorithm>

namespace player {

namespace {

// The pieces between separators, empty ones included.
std::vector<std::string> cut(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Example: "a;;b" with ';' gives "a", "", "b". A text with no separator gives one piece, the
    // text itself.
    for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

void addPair(std::string& filter, const std::string& description, const std::string& patterns) {
    // The '\0' is appended as a char, so the zero stays inside the std::string.
    filter += description + " (" + patterns + ")" + '\0' + patterns + '\0';
}

} // namespace

std::string buildFileDialogFilter(const std::string& extensions) {
    std::string filter;
    if (extensions.empty()) {
        addPair(filter, "All Files", "*.*");
        return filter + '\0';
    }
    for (const std::string& group : cut(extensions, ';')) {
        const std::vector<std::string> parts = cut(group, '|');
        // Example: "Images|png,jpg" gives the description "Images" and the patterns "png;jpg". A
        // bare "*.txt" serves as both.
        std::string patterns = parts.size() >= 2 ? parts[1] : group;
        std::replace(patterns.begin(), patterns.end(), ',', ';');
        addPair(filter, parts.size() >= 2 ? parts[0] : group, patterns);
    }
    return filter + '\0';
}

std::vector<std::string> parseMultipleSelection(const std::string& buffer) {
    std::vector<std::string> strings;
    // The first empty piece ends the list, so the zeros closing the buffer and anything after them
    // are ignored.
    for (const std::string& piece : cut(buffer, '\0')) {
        if (piece.empty())
            break;
        strings.push_back(piece);
    }
    if (strings.size() <= 1)
        return strings;
    // Example: "C:/d\0a.png\0b.png\0\0" gives "C:/d/a.png" and "C:/d/b.png". The folder is
    // non-empty here, so back() is valid.
    std::string folder = strings.front();
    if (folder.back() != '/')
        folder += '/';
    std::vector<std::string> paths;
    for (size_t i = 1; i < strings.size(); ++i)
        paths.push_back(folder + strings[i]);
    return paths;
}

} // namespace player
