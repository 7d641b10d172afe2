#pragma once

// Links that leave the game for the system browser or another application.

#include <string>

namespace zant {

// Opens "https:", "http:" and "tg:" addresses (scheme compared case-insensitively) with the
// desktop's opener; anything else is refused with a log line that names its scheme, the text
// before its first ":", when it is one the client knows ("mailto", "file", ...) and says "other"
// for any other: never the address's own text. An empty address does nothing. True when the
// opener was started.
bool openExternalUrl(const std::string& url);

} // namespace zant
