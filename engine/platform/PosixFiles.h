#pragma once

#include <sys/types.h>

#include <string>

// Small POSIX file-system helpers shared by the file utilities.
namespace cocos2d {
namespace posix {

// Both follow symbolic links.
bool isRegularFile(const std::string& path);
bool isDirectory(const std::string& path);

// Creates every missing folder of path with the given mode; true when path is a folder after.
bool makeDirectories(const std::string& path, mode_t mode);

// Adds a '/' to a non-empty path that has none at its end.
std::string withTrailingSlash(std::string path);

} // namespace posix
} // namespace cocos2d
