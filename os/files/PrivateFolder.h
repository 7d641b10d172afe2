#pragma once

// A folder that holds the user's private data (keys, saved logins, window places): made with
// mode 0700 along with every missing folder above it, and, when it already exists and belongs to
// the user, closed to others again (an older version, a copy or an umask may have left it open).

#include <string>

namespace zant {
namespace os {

// True when `folder` is now a folder (not a symbolic link) of the current user with mode 0700.
// A folder of another user is refused, not changed.
bool makePrivateFolder(const std::string& folder);

} // namespace os
} // namespace zant
