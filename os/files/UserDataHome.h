#pragma once

// The per-user data folder (LOCALAPPDATA on Windows): $XDG_DATA_HOME when it is an absolute
// path, else the home folder + "/.local/share". No trailing '/'; empty when neither is known.

#include <string>

namespace zant {
namespace os {

std::string userDataHome();

} // namespace os
} // namespace zant
