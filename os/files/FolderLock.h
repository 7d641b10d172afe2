#pragma once

// An exclusive advisory lock (flock) on a folder itself, taken without waiting, so that the main
// thread can poll for it. Processes that lock the same folder take turns; the lock goes with
// the object, or with the process however it ends, so a crash never leaves the folder locked.

#include <string>

namespace zant {
namespace os {

class FolderLock {
public:
    enum class Result {
        Held,        // this object holds the lock (now or already)
        Busy,        // another open of the folder holds it
        Unavailable, // the folder cannot be opened or locked at all
    };

    explicit FolderLock(std::string folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result tryLock();
    void unlock();
    bool isLocked() const { return _fd >= 0; }

private:
    std::string _folder;
    int _fd = -1;
};

} // namespace os
} // namespace zant
