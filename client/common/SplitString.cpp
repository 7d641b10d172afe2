/*
 * Splits text at any of a set of separator characters, appending each piece to the caller's
 * vector.
 */
#include "client/common/SplitString.h"

namespace zant {

void splitString(const std::string& text, const std::string& separators, std::vector<std::string>& pieces) {
    size_t pos = 0;
    for (;;) {
        const size_t end = text.find_first_of(separators, pos);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(pos));
            return;
        }
        pieces.push_back(text.substr(pos, end - pos));
        // Jumps over the whole separator run. In "a,,b," with ",", the pieces are "a" and "b", and
        // the trailing run returns here.
        pos = text.find_first_not_of(separators, end);
        if (pos == std::string::npos)
            return;
    }
}

} // namespace zant
