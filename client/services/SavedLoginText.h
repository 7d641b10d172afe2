#pragma once

// The plain text of the saved login: one "key=value" line per entry, each ended by a line feed,
// keys in byte order.

#include <map>
#include <string>

namespace zant {

using SavedLoginMap = std::map<std::string, std::string>;

// Lines without "=" are skipped; the key is the text before the first "=" (not trimmed, may be
// empty), the value the rest without its trailing carriage returns and line feeds; a later
// line replaces an earlier one with the same key.
SavedLoginMap parseSavedLogin(const std::string& text);

std::string formatSavedLogin(const SavedLoginMap& entries);

// Whether the entry formats as one line that reads back as itself: no line break (line feed or
// carriage return) in the key or the value, no "=" in the key.
bool isStorableKey(const std::string& key);
bool isStorableValue(const std::string& value);

} // namespace zant
