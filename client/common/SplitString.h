#pragma once

#include <string>
#include <vector>

namespace zant {

// Appends the pieces of text between separators (any character of separators) to pieces.
// Separators at the start give one empty first piece, a run of separators between pieces counts
// as one, trailing separators add nothing, and an empty text gives one empty piece.
void splitString(const std::string& text, const std::string& separators, std::vector<std::string>& pieces);

} // namespace zant
