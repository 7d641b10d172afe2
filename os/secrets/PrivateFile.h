#pragma once

// Replaces a file that holds private data: the new contents go to a temporary file of mode
// 0600 in the same folder, are flushed to disk and renamed over the old file, so readers see
// either the old file or the whole new one, and others never can read it.

#include <string>

namespace zant {
namespace os {

// False (old file untouched, temporary file removed) when any step fails.
bool replacePrivateFile(const std::string& path, const std::string& contents);

} // namespace os
} // namespace zant
