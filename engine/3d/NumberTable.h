#pragma once

#include <string>
#include <vector>

namespace cocos2d {

// The small text formats of the 3D stand-in (triangle files, height tables) are tables of
// numbers: one row per line, numbers separated by blanks or tabs; blank lines and lines whose
// first non-blank character is '#' are skipped. A first row that is not numeric can be asked
// for as a header ("zant-triangles 1").
struct NumberTable {
    std::string header;
    std::vector<std::vector<float>> rows;
};

// Reads the file found through FileUtils. False when it is missing, larger than `maxBytes`, has
// more than `maxNumbers` numbers, or holds a word that is not a finite number (other than the
// header when `withHeader`).
bool readNumberTable(const std::string& filename, bool withHeader, size_t maxBytes, size_t maxNumbers,
                     NumberTable* out);

} // namespace cocos2d
