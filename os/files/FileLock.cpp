/*
 * Opens or creates the lock file, then blocks in flock until the exclusive lock is held. The
 * descriptor is kept only on success.
 */
#include "os/files/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace zant {
namespace os {

FileLock::FileLock(const std::string& lockPath) {
    // O_NOFOLLOW makes open fail on a symbolic link, which leaves isLocked false.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    int result;
    // A signal that interrupts the wait retries it. Any other failure closes the file.
    while ((result = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        close(fd);
        return;
    }
    _fd = fd;
}

FileLock::~FileLock() {
    if (_fd >= 0)
        close(_fd); // closing the only descriptor releases the lock
}

} // namespace os
} // namespace zant
