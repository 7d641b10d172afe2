#include "engine/platform/PosixFiles.h"

#include <sys/stat.h>

#include <cerrno>

namespace cocos2d {
namespace posix {

namespace {
bool statMode(const std::string& path, mode_t* mode) {
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    *mode = info.st_mode;
    return true;
}
} // namespace

bool isRegularFile(const std::string& path) {
    mode_t mode = 0;
    return statMode(path, &mode) && S_ISREG(mode);
}

bool isDirectory(const std::string& path) {
    mode_t mode = 0;
    return statMode(path, &mode) && S_ISDIR(mode);
}

bool makeDirectories(const std::string& path, mode_t mode) {
    if (path.empty())
        return false;
    // Create each prefix that ends just before a '/', then the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // An existing folder may answer EACCES instead of EEXIST when its parent is read-only.
        if (::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST && !isDirectory(prefix))
            return false;
        if (slash == std::string::npos || slash + 1 >= path.size())
            break;
    }
    return isDirectory(path);
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

} // namespace posix
} // namespace cocos2d
