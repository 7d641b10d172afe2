/*
 * Holds the advisory folder lock through os::FolderLock. tryTake returns true at once while the
 * lock is held. A successful or unavailable take finishes or rolls back an interrupted apply
 * before returning, while a busy folder returns false with nothing changed.
 */
#include "client/updater/UpdateLock.h"

#include "client/updater/ResApply.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/platform/FileUtils.h"

namespace zant {

bool UpdateLock::tryTake() {
    if (_held)
        return true;
    const std::string folder = cocos2d::FileUtils::getInstance()->getWritablePath();
    cocos2d::FileUtils::getInstance()->createDirectory(folder);
    // Each fresh take makes a new FolderLock, replacing any object left by an earlier busy
    // attempt.
    _lock.reset(new os::FolderLock(folder));
    const os::FolderLock::Result result = _lock->tryLock();
    if (result == os::FolderLock::Result::Busy)
        return false;
    if (result == os::FolderLock::Result::Unavailable)
        debugPrint("can not lock %s: updating without the lock", folder.c_str());
    _held = true;
    recoverInterruptedApply(currentApplyPlace());
    return true;
}

void UpdateLock::release() {
    // Destroying the FolderLock object is all release does to the lock itself.
    _lock.reset();
    _held = false;
}

} // namespace zant
