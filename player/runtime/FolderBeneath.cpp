#include "player/runtime/FolderBeneath.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The error for a step that failed on part inside dir: a symbolic link there is refused as an
// access outside the area; anything else keeps its own error.
int stepError(int dir, const std::string& part, int error) {
    struct stat info {};
    return ::fstatat(dir, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode) ? EACCES : error;
}

// Enters the folder part of dir (making it first when asked) without following a symbolic link;
// closes dir. -1 with errno set when it cannot.
int enterFolder(int dir, const std::string& part, bool create) {
    if (create && ::mkdirat(dir, part.c_str(), 0755) != 0 && errno != EEXIST)
        cocos2d::log("mkdir error %s", std::strerror(errno));
    const int next = ::openat(dir, part.c_str(), kFolderFlags);
    const int error = next < 0 ? stepError(dir, part, errno) : 0;
    ::close(dir);
    errno = error;
    return next;
}

} // namespace

FolderBeneath::FolderBeneath(const std::string& root, const std::string& name, bool createFolders) {
    if (createFolders)
        cocos2d::FileUtils::getInstance()->createDirectory(root);
    int dir = ::open(root.c_str(), kFolderFlags & ~O_NOFOLLOW);
    size_t start = 0;
    for (size_t slash = name.find('/'); dir >= 0 && slash != std::string::npos; slash = name.find('/', start)) {
        const std::string part = name.substr(start, slash - start);
        start = slash + 1;
        if (!part.empty() && part != ".")
            dir = enterFolder(dir, part, createFolders);
    }
    _fd = dir;
    _error = dir < 0 ? errno : 0;
    _leaf = name.substr(start);
}

FolderBeneath::~FolderBeneath() {
    if (_fd >= 0)
        ::close(_fd);
}

int FolderBeneath::leafError(int error) const {
    return stepError(_fd, _leaf, error);
}
