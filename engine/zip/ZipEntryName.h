#pragma once

#include <string>

namespace cocos2d {

// A zip entry name as a path below the destination folder: '\\' is read as a separator (as
// packages made on Windows use it) and becomes '/'. False for a name that would leave the
// folder: empty, absolute, with a drive prefix ("C:"), or with a ".." segment.
bool safeEntryPath(const std::string& name, std::string& path);

} // namespace cocos2d
