#pragma once

// An exclusive advisory lock (flock) held on a lock file for the life of the object, so that
// processes of the same user that read and rewrite one file take turns. The lock file is made
// when missing (mode 0600) and stays; the locked data file itself can then be replaced by
// rename without losing the lock.

#include <string>

namespace zant {
namespace os {

class FileLock {
public:
    // Blocks until the lock is held; isLocked() is false when the lock file cannot be opened.
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isLocked() const { return _fd >= 0; }

private:
    int _fd = -1;
};

} // namespace os
} // namespace zant
