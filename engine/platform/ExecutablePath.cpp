/*
 * Reads the program's path from the /proc/self/exe link; its folder is everything up to and
 * including the last '/'.
 */
#include "engine/platform/ExecutablePath.h"

#include <limits.h>
#include <unistd.h>

namespace cocos2d {

std::string executablePath() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path));
    // readlink writes no terminator, and a full buffer may mean the path was cut short, so that
    // case is rejected.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path))
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

std::string executableFolder() {
    const std::string path = executablePath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace cocos2d
