#pragma once

// Links that leave the game for the system browser or another application.

#include <string>

namespace zant {

// Opens "https:", "http:" and "tg:" addresses (scheme compared case-insensitively) with the
// desktop's opener; anything else is refused and logged by its scheme alone. An
// empty address does nothing. True when the opener was started.
bool openExternalUrl(const std::string& url);

} // namespace zant
