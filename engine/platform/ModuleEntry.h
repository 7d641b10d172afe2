#pragma once

// The program's own modules (shared libraries built with it and kept beside the executable) are
// opened on first use and reached through one exported C function each, their entry.

#include <string>

namespace cocos2d {

// The function `entry` of the module at `path`; null and the loader's reason in `failure` when the
// file is no library that loads or has no such function. The module is bound at once and kept to
// itself (its symbols stay out of the program's way), and stays loaded once its entry is found.
void* moduleEntry(const std::string& path, const char* entry, std::string& failure);

} // namespace cocos2d
