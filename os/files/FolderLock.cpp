/*
 * Tries the folder's exclusive flock without blocking and keeps the descriptor while the lock is
 * held. unlock and the destructor release the lock by closing it.
 */
#include "os/files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zant {
namespace os {

FolderLock::FolderLock(std::string folder) : _folder(std::move(folder)) {}

FolderLock::~FolderLock() {
    unlock();
}

FolderLock::Result FolderLock::tryLock() {
    // A second tryLock on the same object answers Held without locking again.
    if (_fd >= 0)
        return Result::Held;
    const int fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Result::Unavailable;
    int result;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        // errno is read before close, which may change it. Only EWOULDBLOCK, meaning another
        // holder, maps to Busy.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::Busy : Result::Unavailable;
    }
    _fd = fd;
    return Result::Held;
}

void FolderLock::unlock() {
    if (_fd >= 0)
        ::close(_fd); // closing the only descriptor releases the lock
    // Reset so isLocked turns false and a later tryLock opens the folder again.
    _fd = -1;
}

} // namespace os
} // namespace zant
