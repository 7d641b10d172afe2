#pragma once

// Where the running program lives (GetModuleFileNameW on Windows).

#include <string>

namespace cocos2d {

// Full path of the running executable; empty when it cannot be read or does not fit PATH_MAX.
std::string executablePath();

// The executable's folder with its trailing '/'; empty when the path is unknown.
std::string executableFolder();

} // namespace cocos2d
