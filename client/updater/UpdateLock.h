#pragma once

// One update at a time per writable folder: the updater holds an advisory lock on the folder
// while it works, so a second copy of the program on the same folder waits instead of writing
// into the same files. Whoever takes the lock first finishes (or rolls back) an apply that a
// crashed copy left, so the resources are whole before anything reads them.

#include "os/files/FolderLock.h"

#include <memory>

namespace zant {

class UpdateLock {
public:
    // Main thread. True when the lock is held now (taken, or held already). A folder that cannot
    // be locked at all counts as held, with a log line: the update then runs as it would alone.
    bool tryTake();
    void release();
    bool isHeld() const { return _held; }

private:
    std::unique_ptr<os::FolderLock> _lock;
    bool _held = false;
};

} // namespace zant
