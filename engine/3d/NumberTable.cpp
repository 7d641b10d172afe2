/*
 * Reads a size-bounded text file of whitespace-separated numbers into rows, optionally taking the
 * first meaningful line as a header string. readBounded caps the bytes read, isSkipped drops blank
 * and comment lines, and parseNumber accepts only whole words that are finite floats. A bad word
 * or too many numbers makes the whole read fail.
 */
#include "engine/3d/NumberTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/FileUtils.h"

namespace cocos2d {

namespace {

bool readBounded(const std::string& filename, size_t maxBytes, std::string* text) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (path.empty())
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // One byte over the bound tells a file that is too large from one that just fits.
    text->resize(maxBytes + 1);
    file.read(text->data(), static_cast<std::streamsize>(text->size()));
    // gcount is what was actually read: a file of exactly maxBytes keeps size maxBytes and passes.
    text->resize(static_cast<size_t>(file.gcount()));
    return text->size() <= maxBytes;
}

bool parseNumber(const std::string& word, float* out) {
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // Rejects words without a number, trailing text such as "1x", out-of-range values, and values
    // finite as a double but not as a float, such as 1e300.
    if (end == word.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(static_cast<float>(value)))
        return false;
    *out = static_cast<float>(value);
    return true;
}

bool isSkipped(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    // Blank lines and lines whose first non-blank character is '#' are skipped.
    return first == std::string::npos || line[first] == '#';
}

} // namespace

bool readNumberTable(const std::string& filename, bool withHeader, size_t maxBytes, size_t maxNumbers,
                     NumberTable* out) {
    std::string text;
    if (!readBounded(filename, maxBytes, &text))
        return false;
    std::istringstream lines(text);
    std::string line;
    size_t numbers = 0;
    bool expectHeader = withHeader;
    while (std::getline(lines, line)) {
        if (isSkipped(line))
            continue;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (expectHeader) {
            out->header = line;
            expectHeader = false;
            continue;
        }
        std::istringstream words(line);
        std::vector<float> row;
        std::string word;
        while (words >> word) {
            float value = 0;
            // The limit counts numbers across the whole file and is checked before each word is
            // parsed.
            if (++numbers > maxNumbers || !parseNumber(word, &value))
                return false;
            row.push_back(value);
        }
        out->rows.push_back(std::move(row));
    }
    // When a header is expected, a file holding only blank and comment lines fails.
    return !expectHeader;
}

} // namespace cocos2d
