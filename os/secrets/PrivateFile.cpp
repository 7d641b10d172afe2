/*
 * Replaces a file's contents by writing them to a uniquely named sibling made by mkstemp, syncing
 * it and renaming it over the target. It then syncs the parent folder so the new entry survives a
 * crash. folderOf finds that parent folder.
 */
#include "os/secrets/PrivateFile.h"

#include "os/process/FdTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zant {
namespace os {

namespace {

// A path with no slash lies in the working folder, "."; "/name" lies in "/"; "a/b/c" gives "a/b".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

bool replacePrivateFile(const std::string& path, const std::string& contents) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]); // mode 0600
    if (fd < 0)
        return false;
    const bool written = fchmod(fd, 0600) == 0 && writeFully(fd, contents.data(), contents.size()) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

} // namespace os
} // namespace zant
