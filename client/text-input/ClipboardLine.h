#pragma once

// What a paste into a one-line text field takes from the clipboard.

#include <string>

namespace zant {

// The first line of `text` that is not blank, cleaned for a one-line field: blanks become
// spaces, control and invisible format characters and broken surrogates are dropped, the ends
// are trimmed, and at most 256 UTF-16 units are kept (never half a surrogate pair). Empty when
// every line is blank.
std::u16string sanitizeClipboardText(const std::u16string& text);

} // namespace zant
