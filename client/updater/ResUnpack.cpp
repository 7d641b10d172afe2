// The unpacking thread: packages in list order, each unpacked into the staging folder after its
// layout was checked, then moved into the Resources folder, the local serial advanced after each;
// the next package is unpacked while the disk writes the one before it.
#include "client/updater/ResUpdateJob.h"

#include "client/common/ClientSettings.h"
#include "client/updater/UpdaterOutput.h"
#include "client/updater/ZipEntryInflater.h"
#include "client/updater/ZipLayout.h"
#include "engine/platform/FileUtils.h"
#include "engine/zip/Unzip.h"
#include "engine/zip/ZipEntryName.h"
#include "os/files/FlushBatch.h"
#include "os/process/FdTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

using cocos2d::FileUtils;

namespace zant {

namespace {

// Entries too large to inflate whole stream through blocks of this size.
const size_t kCopyBlockSize = 256 * 1024;
const size_t kNameBufferSize = 512;
const std::chrono::milliseconds kProgressInterval(100);
const std::chrono::milliseconds kDownloadPoll(200);

bool makeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// The disk can write the file while the next ones are unpacked; the apply waits for it.
void startWriteBack(int fd) {
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Every folder on the way to the entry, from the outermost.
bool makeParentFolders(const std::string& destination, const std::string& path) {
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = destination + path.substr(0, slash);
        if (!makeFolder(folder)) {
            debugPrint("can not create directory %s", folder.c_str());
            return false;
        }
    }
    return true;
}

// Copies the open entry to target; every write and the close are checked, so a full disk fails
// the package instead of leaving a short file behind a success. A compressed stream that ends
// before the entry's recorded size is damaged too (minizip checks the CRC only of whole entries).
bool copyEntry(cocos2d::unzFile zip, const std::string& name, const std::string& target, uint64_t size) {
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        debugPrint("can not open destination file %s", target.c_str());
        return false;
    }
    std::vector<char> block(kCopyBlockSize);
    int read;
    uint64_t copied = 0;
    bool written = true;
    // The bytes really inflated are counted: a stream that gives more than its entry declares is
    // refused at the first block beyond, so the declared sizes bound what a package writes.
    while (written && copied <= size &&
           (read = cocos2d::unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()))) > 0) {
        copied += static_cast<uint64_t>(read);
        written =
            copied <= size && std::fwrite(block.data(), 1, static_cast<size_t>(read), out) == static_cast<size_t>(read);
    }
    const bool tooLong = copied > size;
    if (written && std::fflush(out) == 0)
        startWriteBack(fileno(out));
    written = std::fclose(out) == 0 && written;
    if (read < 0 || tooLong || (written && copied != size)) {
        debugPrint("can not read zip file %s, error code is %d", name.c_str(), read < 0 ? read : Z_DATA_ERROR);
        return false;
    }
    if (!written) {
        debugPrint("can not write destination file %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// An entry inflated whole, written to target in one go; every write and the close are checked.
bool writeWholeEntry(ZipEntryInflater& inflater, const ZipLayoutEntry& layout, const std::string& target) {
    const unsigned char* bytes = nullptr;
    int error = 0;
    if (!inflater.inflate(layout, bytes, error)) {
        debugPrint("can not read zip file %s, error code is %d", layout.name.c_str(), error);
        return false;
    }
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        debugPrint("can not open destination file %s", target.c_str());
        return false;
    }
    bool written = os::writeFully(fd, bytes, static_cast<size_t>(layout.uncompressedSize));
    int writeError = errno;
    if (written)
        startWriteBack(fd);
    if (::close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        debugPrint("can not write destination file %s: %s", target.c_str(), std::strerror(writeError));
        return false;
    }
    return true;
}

// One entry, the archive positioned on it: a folder, or a file with its folders.
bool extractEntry(cocos2d::unzFile zip, ZipEntryInflater& inflater, const ZipLayoutEntry& layout,
                  const std::string& destination) {
    char name[kNameBufferSize];
    cocos2d::unz_file_info64 info;
    std::string path;
    // A name that does not fit the buffer, holds a NUL, or would leave the destination is
    // refused like an unreadable one; so is a symbolic link, and an entry that the reader sees
    // otherwise than the checked layout.
    if (cocos2d::unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename >= sizeof(name) || std::strlen(name) != info.size_filename ||
        !cocos2d::safeEntryPath(name, path) || layout.symlink || layout.name != name ||
        layout.uncompressedSize != info.uncompressed_size) {
        debugPrint("can not read file info");
        return false;
    }
    const std::string target = destination + path;
    if (path.back() == '/') {
        if (!makeFolder(target)) {
            debugPrint("can not create directory %s", target.c_str());
            return false;
        }
        return true;
    }
    if (!makeParentFolders(destination, path))
        return false;
    if (inflater.takes(layout))
        return writeWholeEntry(inflater, layout, target);
    if (cocos2d::unzOpenCurrentFile(zip) != UNZ_OK) {
        debugPrint("can not open file %s", name);
        return false;
    }
    bool ok = copyEntry(zip, name, target, info.uncompressed_size);
    // Closing checks the entry's CRC: damaged data fails the package too.
    if (cocos2d::unzCloseCurrentFile(zip) != UNZ_OK && ok) {
        debugPrint("can not read zip file %s, error code is %d", name, UNZ_CRCERROR);
        ok = false;
    }
    return ok;
}

// The declared sizes together, which the copies never exceed, against the package bound.
bool withinUnpackBound(const std::vector<ZipLayoutEntry>& layout) {
    const uint64_t bound = static_cast<uint64_t>(updateMaxUnpackedBytes());
    uint64_t total = 0;
    for (const ZipLayoutEntry& entry : layout) {
        if (entry.uncompressedSize > bound - total)
            return false;
        total += entry.uncompressedSize;
    }
    return true;
}

} // namespace

void ResUpdateJob::setEntry(int index, int count) {
    std::lock_guard<std::mutex> lock(_mutex);
    _entryIndex = index;
    _entryCount = count;
}

bool ResUpdateJob::unzip(const std::string& packageFile, const std::string& destination) {
    std::vector<ZipLayoutEntry> layout;
    std::string why;
    if (!readZipLayout(packageFile, layout, why)) {
        debugPrint("can not open downloaded zip file %s", packageFile.c_str());
        debugPrint("%s", why.c_str());
        return false;
    }
    if (!withinUnpackBound(layout)) {
        debugPrint("%s unpacks to more than %lld bytes", packageFile.c_str(),
                   static_cast<long long>(updateMaxUnpackedBytes()));
        return false;
    }
    cocos2d::unzFile zip = cocos2d::unzOpen64(packageFile.c_str());
    if (!zip) {
        debugPrint("can not open downloaded zip file %s", packageFile.c_str());
        return false;
    }
    cocos2d::unz_global_info64 global;
    if (cocos2d::unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry != layout.size() ||
        layout.size() > INT_MAX) {
        debugPrint("can not read file global info of %s", packageFile.c_str());
        cocos2d::unzClose(zip);
        return false;
    }
    const int count = static_cast<int>(layout.size());
    ZipEntryInflater inflater(packageFile);
    setEntry(0, count);
    auto lastPost = std::chrono::steady_clock::now();
    for (int k = 0; k < count; ++k) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_cancelled) {
                cocos2d::unzClose(zip);
                return false;
            }
            _entryIndex = k;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPost >= kProgressInterval) {
            lastPost = now;
            postProgress();
        }
        if (!extractEntry(zip, inflater, layout[k], destination)) {
            cocos2d::unzClose(zip);
            return false;
        }
        if (k + 1 < count && cocos2d::unzGoToNextFile(zip) != UNZ_OK) {
            debugPrint("can not read next file");
            cocos2d::unzClose(zip);
            return false;
        }
    }
    cocos2d::unzClose(zip);
    return true;
}

bool ResUpdateJob::claimLocked(int task) {
    if (_cancelled || task >= static_cast<int>(_settings.tasks.size()) || _state[task] != kDownloaded)
        return false;
    _entryTask = task;
    _entryIndex = 0;
    _entryCount = 0;
    return true;
}

bool ResUpdateJob::claimIfDownloaded(int task) {
    std::lock_guard<std::mutex> lock(_mutex);
    return claimLocked(task);
}

bool ResUpdateJob::waitForNextDownloaded(int& task) {
    const int count = static_cast<int>(_settings.tasks.size());
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        // The time-out also catches state changes that were not signalled.
        _changed.wait_for(lock, kDownloadPoll,
                          [&] { return _cancelled || _unpackIndex >= count || _state[_unpackIndex] == kDownloaded; });
        if (_cancelled || _unpackIndex >= count)
            return false;
        if (claimLocked(_unpackIndex)) {
            task = _unpackIndex;
            return true;
        }
    }
}

// True when this was the last package.
bool ResUpdateJob::finishUnpacked(int task) {
    const int count = static_cast<int>(_settings.tasks.size());
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _localSerial = _settings.tasks[task].serial;
        _unpackedBytes += _settings.tasks[task].size;
        _state[task] = kUnpacked;
        ++_unpackIndex;
        // The entries of a package unpacked meanwhile stay its own.
        if (_entryTask < _unpackIndex) {
            _entryTask = _unpackIndex;
            _entryIndex = 0;
            _entryCount = 0;
        }
        if (_unpackIndex >= count && !_finished) {
            _finished = true;
            last = true;
        }
    }
    postProgress();
    return last;
}

// Into the staging folder first: the resources change only once the package is whole.
bool ResUpdateJob::unpackPackage(int task) {
    const ResApplyPlace& place = _settings.place;
    const ResTask& entry = _settings.tasks[task];
    debugPrint("unzip '%s' (luong rieng)", entry.name.c_str());
    postTrace(formatText("UNZIP sn=%d %s", entry.serial, entry.name.c_str()));
    if (prepareStaging(place) && unzip(place.downloadsDir + entry.name, place.stagingDir))
        return true;
    discardStaging(place);
    return false;
}

void ResUpdateJob::unpackFailed(int task, bool cancelled) {
    const ResTask& entry = _settings.tasks[task];
    if (cancelled) {
        debugPrint("unzip '%s' bi huy giua chung", entry.name.c_str());
        return;
    }
    FileUtils::getInstance()->removeFile(_settings.place.downloadsDir + entry.name);
    debugPrint("unzip err: '%s'", entry.name.c_str());
    fail(3, entry.name);
}

bool ResUpdateJob::stageOrFail(int task) {
    if (unpackPackage(task))
        return true;
    unpackFailed(task, isCancelled());
    return false;
}

// The staged package waits aside while the next one is unpacked; then it is the staged one again.
// A next package that cannot be set aside is unpacked again after the apply.
ResUpdateJob::Ahead ResUpdateJob::unpackAhead(int next, bool& cancelled) {
    const ResApplyPlace& place = _settings.place;
    if (!holdStaged(place))
        return Ahead::None;
    const bool unpacked = unpackPackage(next);
    cancelled = !unpacked && isCancelled();
    const bool aside = unpacked && setAsideNext(place);
    if (!restoreHeld(place))
        return Ahead::Lost;
    if (!unpacked)
        return Ahead::Failed;
    return aside ? Ahead::Staged : Ahead::None;
}

StagedPackage ResUpdateJob::stagedPackage(int task) const {
    const ResTask& entry = _settings.tasks[task];
    return {_settings.packageSign, entry.serial, entry.name};
}

// The local serial advances only with the package wholly in place; on failure the package stays
// for the retry, and one unpacked after it goes. True while more packages follow.
bool ResUpdateJob::applyPackage(int task, bool staged, os::FlushBatch& flush) {
    const StagedPackage package = stagedPackage(task);
    if (!staged)
        abandonApply(_settings.place);
    if (!staged || !completeApply(_settings.place, package, flush)) {
        discardStagingSiblings(_settings.place);
        fail(3, package.name);
        return false;
    }
    if (!finishUnpacked(task))
        return true;
    debugPrint("update to sn %d", package.serial);
    postTrace(formatText(">> DONE update to sn %d -> vao game", package.serial));
    postUpdateOk();
    return false;
}

// Packages are unpacked and applied in list order. While the disk writes a staged package, the
// next one, if downloaded already, is unpacked; one still downloading is not waited for with a
// package ready to apply.
void ResUpdateJob::unzipWorker() {
    const ResApplyPlace& place = _settings.place;
    int task;
    // One for every package: its kernel context is made once.
    os::FlushBatch flush;
    bool staged = waitForNextDownloaded(task) && stageOrFail(task);
    while (staged) {
        if (!beginApply(place, stagedPackage(task), flush)) {
            fail(3, _settings.tasks[task].name);
            return;
        }
        const int next = task + 1;
        bool nextCancelled = false;
        const Ahead ahead = claimIfDownloaded(next) ? unpackAhead(next, nextCancelled) : Ahead::None;
        if (!applyPackage(task, ahead != Ahead::Lost, flush))
            return;
        // The package before a broken one is in place: its failure is reported as it would have been.
        if (ahead == Ahead::Failed) {
            unpackFailed(next, nextCancelled);
            return;
        }
        if (ahead == Ahead::Staged) {
            if (!isCancelled() && promoteNext(place)) {
                task = next;
                continue;
            }
            discardStagingSiblings(place);
        }
        staged = waitForNextDownloaded(task) && stageOrFail(task);
    }
}

} // namespace zant
