#include "player/runtime/FolderBeneath.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// The area's folder: the path above its last part as the system resolves it, the last part
// entered as any other folder of the area. -1 with errno set when it cannot be opened.
int openArea(std::string root, bool create) {
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const size_t slash = root.rfind('/');
    const std::string above = slash == std::string::npos ? "." : root.substr(0, slash == 0 ? 1 : slash);
    if (create)
        cocos2d::FileUtils::getInstance()->createDirectory(above);
    const int dir = ::open(above.c_str(), kFolderFlags & ~O_NOFOLLOW);
    return dir < 0 ? -1 : enterFolder(dir, root.substr(slash + 1), create);
}

// Walks the folders of path from dir (which it closes) one at a time.
int walkFolders(int dir, const std::string& path, bool create) {
    size_t start = 0;
    while (dir >= 0 && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (!part.empty() && part != ".")
            dir = enterFolder(dir, part, create);
    }
    return dir;
}

// Opens path beneath dir in one call, no symbolic link followed; false when the kernel does not
// offer that (too old, or a system call filter refuses it) and the folders must be walked.
bool resolveBeneath(int dir, const std::string& path, int& fd) {
    open_how how{};
    // A link as the last folder must fail as a link (ELOOP), not as a file that is no folder.
    how.flags = kFolderFlags & ~O_NOFOLLOW;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    fd = static_cast<int>(::syscall(SYS_openat2, dir, path.c_str(), &how, sizeof how));
    // EAGAIN: a rename elsewhere raced the lookup; the walk does not depend on that.
    return fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != E2BIG && errno != EAGAIN);
}

// The folder path beneath dir (which it closes), -1 with errno set when it cannot be reached.
// A folder that must be made is made by the walk, which also names the step that failed.
int openFolders(int dir, const std::string& path, bool create) {
    int fd = -1;
    if (path.empty() || !resolveBeneath(dir, path, fd) || (fd < 0 && create))
        return walkFolders(dir, path, create);
    const int error = errno == ELOOP || errno == EXDEV ? EACCES : errno;
    ::close(dir);
    errno = error;
    return fd;
}

} // namespace

FolderBeneath::FolderBeneath(const std::string& root, const std::string& name, bool createFolders) {
    const size_t slash = name.rfind('/');
    _leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    const int area = openArea(root, createFolders);
    _fd = area < 0
              ? -1
              : openFolders(area, slash == std::string::npos ? std::string() : name.substr(0, slash), createFolders);
    _error = _fd < 0 ? errno : 0;
}

FolderBeneath::~FolderBeneath() {
    if (_fd >= 0)
        ::close(_fd);
}

int FolderBeneath::leafError(int error) const {
    return stepError(_fd, _leaf, error);
}
