// The writing side of FileUtils: atomic writes, folders, renames and listings.
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/PosixFiles.h"

namespace cocos2d {

namespace {

bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// A temporary name beside the target that no other writer, thread or process, can be using.
std::string temporaryNameFor(const std::string& fullPath) {
    static std::atomic<unsigned long> counter{0};
    return fullPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Readers see either the old file or the whole new one, never a part: the bytes go to a
// temporary file that is flushed to disk and then renamed over the target.
bool writeFileAtomically(const unsigned char* bytes, size_t size, const std::string& fullPath) {
    if (fullPath.empty())
        return false;
    const std::string temporary = temporaryNameFor(fullPath);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        log("cocos2d: can not write file %s", fullPath.c_str());
    }
    return ok;
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
    return (type == FTW_DP ? ::rmdir(path) : ::unlink(path)) == 0 ? 0 : -1;
}

std::string joinFolder(const std::string& folder, const std::string& name) {
    return posix::withTrailingSlash(folder) + name;
}

} // namespace

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeFileAtomically(reinterpret_cast<const unsigned char*>(data.data()), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    return writeFileAtomically(data.getBytes(), static_cast<size_t>(data.getSize()), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const {
    return posix::makeDirectories(path, 0777);
}

bool FileUtils::removeDirectory(const std::string& path) const {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct stat info;
    // Never the file-system root; and only a real folder, not a file or a link to a folder.
    if (folder.empty() || folder == "/" || ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return ::nftw(folder.c_str(), removeEntry, 32, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtils::removeFile(const std::string& filepath) const {
    return !filepath.empty() && ::unlink(filepath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) const {
    return renameFile(joinFolder(path, oldname), joinFolder(path, name));
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) const {
    // rename() replaces an existing target in one step, so the target is never missing.
    if (oldfullpath.empty() || newfullpath.empty() || ::rename(oldfullpath.c_str(), newfullpath.c_str()) != 0) {
        log("cocos2d: fail to rename file %s to %s", oldfullpath.c_str(), newfullpath.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> files;
    const std::string folder = fullPathForDirectory(dirPath);
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir)
        return files;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string fullPath = folder + name;
        files.push_back(posix::isDirectory(fullPath) ? fullPath + "/" : fullPath);
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace cocos2d
