#include "client/updater/ResApply.h"

#include "client/updater/LocalResState.h"
#include "client/updater/ResList.h"
#include "client/updater/UpdaterFolders.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/platform/FileUtils.h"
#include "os/files/FlushBatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

using cocos2d::FileUtils;

namespace zant {

namespace {

// Two short lines: a sign, a serial and a file name of at most 255 bytes.
const size_t kMaxJournalSize = 4096;

enum class Kind { Missing, Folder, Other };

Kind kindOf(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return Kind::Missing;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

// Calls visit(relative name, is folder) for every entry of staging + relative, folders before
// what they hold; stops at the first false. Only folders and regular files are ever staged.
bool walkStaged(const std::string& staging, const std::string& relative,
                const std::function<bool(const std::string&, bool)>& visit) {
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir((staging + relative).c_str()), ::closedir);
    if (!folder)
        return false;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative + name;
        struct stat info;
        if (::lstat((staging + path).c_str(), &info) != 0 || !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
            return false;
        const bool isFolder = S_ISDIR(info.st_mode);
        if (!visit(path, isFolder) || (isFolder && !walkStaged(staging, path + "/", visit)))
            return false;
    }
    return true;
}

// Every staged file can take its place: no folder where a file goes, no file or link where a
// folder goes (a link would lead the move out of the resources).
bool fitsResources(const ResApplyPlace& place) {
    return walkStaged(place.stagingDir, "", [&](const std::string& path, bool isFolder) {
        const Kind there = kindOf(place.resourcesDir + path);
        if (there == Kind::Missing || (there == Kind::Folder) == isFolder)
            return true;
        debugPrint("can not move %s into place", path.c_str());
        return false;
    });
}

bool moveIntoPlace(const ResApplyPlace& place) {
    return walkStaged(place.stagingDir, "", [&](const std::string& path, bool isFolder) {
        const std::string target = place.resourcesDir + path;
        const bool ok = isFolder ? ::mkdir(target.c_str(), 0755) == 0 || kindOf(target) == Kind::Folder
                                 : ::rename((place.stagingDir + path).c_str(), target.c_str()) == 0;
        if (!ok)
            debugPrint("can not move %s into place", path.c_str());
        return ok;
    });
}

// The staged files and their folders reach the disk, and with them the prepared journal and
// serial. Only this package's own files are flushed, not the whole file system, which other
// programs may keep busy with writes of their own; the unpacking started their write-back already.
void flushStaging(const ResApplyPlace& place, const std::string& journalTemporary, const std::string& serialTemporary,
                  os::FlushBatch& flush) {
    walkStaged(place.stagingDir, "", [&](const std::string& path, bool isFolder) {
        flush.add(place.stagingDir + path, isFolder);
        return true;
    });
    flush.add(place.stagingDir, true);
    flush.add(journalTemporary, false);
    flush.add(serialTemporary, false);
}

std::string journalTemporaryOf(const ResApplyPlace& place) {
    return place.journalPath + ".tmp";
}

std::string serialTemporaryOf(const ResApplyPlace& place) {
    return localResSignSnPath(place.resourcesDir) + ".tmp";
}

bool readJournal(const std::string& text, StagedPackage& package) {
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos)
        return false;
    package.name = text.substr(lineEnd + 1);
    return parseSignSerial(text.substr(0, lineEnd), package.sign, package.serial) && isPlainFileName(package.name);
}

void removeUpdatedResources(const ResApplyPlace& place) {
    FileUtils* files = FileUtils::getInstance();
    files->removeDirectory(place.resourcesDir);
    discardStaging(place);
    discardStagingSiblings(place);
    ::unlink(place.journalPath.c_str());
}

// From the journal on: every staged file into place, then the serial, then the journal goes.
// Run again after a crash it finds the files that had moved already gone from the staging folder.
bool finishApply(const ResApplyPlace& place, const StagedPackage& package, const std::function<bool()>& advanceSerial) {
    if (kindOf(place.stagingDir) != Kind::Folder || !moveIntoPlace(place) || !advanceSerial()) {
        debugPrint("apply of sn %d can not be finished: updated resources removed", package.serial);
        removeUpdatedResources(place);
        return false;
    }
    FileUtils::getInstance()->removeFile(place.downloadsDir + package.name);
    ::unlink(place.journalPath.c_str());
    discardStaging(place);
    return true;
}

std::string withoutSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

// Whatever had the new name goes first: only a left-over can have it.
bool moveFolder(const std::string& from, const std::string& to) {
    FileUtils::getInstance()->removeDirectory(to);
    if (::rename(withoutSlash(from).c_str(), withoutSlash(to).c_str()) == 0)
        return true;
    debugPrint("can not move %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
    return false;
}

} // namespace

ResApplyPlace currentApplyPlace() {
    return {getResourcesDir(), getStagingDir(), getApplyJournalPath(), getDownloadsDir()};
}

bool prepareStaging(const ResApplyPlace& place) {
    discardStaging(place);
    return FileUtils::getInstance()->createDirectory(place.stagingDir);
}

void discardStaging(const ResApplyPlace& place) {
    FileUtils::getInstance()->removeDirectory(place.stagingDir);
}

bool holdStaged(const ResApplyPlace& place) {
    return moveFolder(place.stagingDir, heldStagingDirOf(place.stagingDir));
}

bool setAsideNext(const ResApplyPlace& place) {
    return moveFolder(place.stagingDir, nextStagingDirOf(place.stagingDir));
}

bool restoreHeld(const ResApplyPlace& place) {
    return moveFolder(heldStagingDirOf(place.stagingDir), place.stagingDir);
}

bool promoteNext(const ResApplyPlace& place) {
    return moveFolder(nextStagingDirOf(place.stagingDir), place.stagingDir);
}

void discardStagingSiblings(const ResApplyPlace& place) {
    FileUtils* files = FileUtils::getInstance();
    files->removeDirectory(heldStagingDirOf(place.stagingDir));
    files->removeDirectory(nextStagingDirOf(place.stagingDir));
}

// One flush per package: the journal and the new serial are written beside the staged files
// before it and reach the disk with them, so the renames that follow only give them their names.
// A crash before the journal's rename leaves the resources untouched; after it, the journal
// finds everything it needs on the disk.
bool beginApply(const ResApplyPlace& place, const StagedPackage& package, os::FlushBatch& flush) {
    FileUtils::getInstance()->createDirectory(place.resourcesDir);
    if (!fitsResources(place)) {
        discardStaging(place);
        return false;
    }
    const std::string journal = localResSignSnText(package.sign, package.serial) + "\n" + package.name;
    if (!writeUnflushedTemporary(place.journalPath, journal) ||
        !writeUnflushedTemporary(localResSignSnPath(place.resourcesDir),
                                 localResSignSnText(package.sign, package.serial))) {
        debugPrint("can not write %s", place.journalPath.c_str());
        ::unlink(journalTemporaryOf(place).c_str());
        discardStaging(place);
        return false;
    }
    flushStaging(place, journalTemporaryOf(place), serialTemporaryOf(place), flush);
    return true;
}

bool completeApply(const ResApplyPlace& place, const StagedPackage& package, os::FlushBatch& flush) {
    debugPrint("move '%s' into place", package.name.c_str());
    flush.wait();
    const std::string serialTemporary = serialTemporaryOf(place);
    if (::rename(journalTemporaryOf(place).c_str(), place.journalPath.c_str()) != 0) {
        debugPrint("can not write %s", place.journalPath.c_str());
        abandonApply(place);
        return false;
    }
    return finishApply(place, package, [&] {
        return ::rename(serialTemporary.c_str(), localResSignSnPath(place.resourcesDir).c_str()) == 0;
    });
}

void abandonApply(const ResApplyPlace& place) {
    ::unlink(journalTemporaryOf(place).c_str());
    ::unlink(serialTemporaryOf(place).c_str());
    discardStaging(place);
}

bool applyStaged(const ResApplyPlace& place, const StagedPackage& package) {
    os::FlushBatch flush;
    return beginApply(place, package, flush) && completeApply(place, package, flush);
}

void recoverInterruptedApply(const ResApplyPlace& place) {
    // Prepared by an apply that ended before it renamed them.
    ::unlink(journalTemporaryOf(place).c_str());
    ::unlink(serialTemporaryOf(place).c_str());
    discardStagingSiblings(place);
    std::ifstream journal(place.journalPath, std::ios::binary);
    if (journal) {
        std::string text(kMaxJournalSize + 1, '\0');
        journal.read(&text[0], static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(journal.gcount()));
        StagedPackage package;
        if (text.size() > kMaxJournalSize || !readJournal(text, package)) {
            debugPrint("unreadable %s: updated resources removed", place.journalPath.c_str());
            removeUpdatedResources(place);
        } else if (finishApply(place, package,
                               [&] { return writeLocalResSignSn(place.resourcesDir, package.sign, package.serial); })) {
            debugPrint("interrupted apply of sn %d finished", package.serial);
        }
        return;
    }
    if (kindOf(place.stagingDir) == Kind::Folder) {
        debugPrint("interrupted unpack removed");
        discardStaging(place);
    }
}

} // namespace zant
