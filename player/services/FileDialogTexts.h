#pragma once

// The texts the file dialogs are driven with: the filter built from the player's extensions
// text, and the answer of a dialog that may choose several files.

#include <string>
#include <vector>

namespace player {

// Each group of the extensions text becomes two zero-ended strings, "description (patterns)"
// and the patterns (',' turned into ';'), and the whole filter ends with one more zero byte.
// An empty text gives the all-files filter.
std::string buildFileDialogFilter(const std::string& extensions);

// The answer buffer of a several-files dialog: one string is the full path of the one chosen
// file; otherwise the folder and then names, each returned as folder + '/' + name.
std::vector<std::string> parseMultipleSelection(const std::string& buffer);

} // namespace player
