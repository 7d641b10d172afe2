/*
 * Reads whole files and replaces them relative to a FolderBeneath's descriptor and leaf, using
 * openat, renameat and unlinkat. replaceFile checks the leaf's length and creates a unique
 * temporary beside it. It then lets writeAndClose write, flush, fsync and close it, renames it
 * over the leaf, and removes it on any failure. readPlainFile opens the leaf without following
 * links, refuses anything but a regular file within maxSize, and reads exactly its stat size.
 */
#include "player/runtime/FileBeneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

// A name beside the target that no other write, of this process or another, is using.
std::string temporaryName() {
    static std::atomic<unsigned long> counter{0};
    // The process id plus a per-process counter; O_EXCL at the open still refuses any name that
    // exists.
    return ".push-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

// Reads all of fd (size bytes as it was opened) into content; false when it came out otherwise.
bool readAll(int fd, size_t size, std::string& content) {
    content.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(fd, &content[done], size - done);
        // Interrupted reads are retried; end of file before size bytes, as when the file shrank,
        // is a failure.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

} // namespace

WriteOutcome writeAndClose(int fd, const std::string& content) {
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        return {4, error};
    }
    bool written = content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
    written = written && std::fflush(file) == 0 && ::fsync(fd) == 0;
    // Saved before fclose can overwrite errno. It is reported when writing failed; the errno after
    // fclose is reported when only closing failed.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return {4, written ? errno : writeError};
    return {0, 0};
}

WriteOutcome replaceFile(const FolderBeneath& folder, const std::string& content) {
    // A name the folder cannot hold is a file that cannot be opened, as opening it would tell.
    const long maxName = ::fpathconf(folder.fd(), _PC_NAME_MAX);
    // A limit of zero or -1 from fpathconf falls back to NAME_MAX.
    if (folder.leaf().size() > static_cast<size_t>(maxName > 0 ? maxName : NAME_MAX))
        return {3, ENAMETOOLONG};
    const std::string temporary = temporaryName();
    const int fd = ::openat(folder.fd(), temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return {3, errno};
    WriteOutcome outcome = writeAndClose(fd, content);
    if (outcome.result == 0 && ::renameat(folder.fd(), temporary.c_str(), folder.fd(), folder.leaf().c_str()) != 0)
        outcome = {4, errno};
    if (outcome.result != 0)
        ::unlinkat(folder.fd(), temporary.c_str(), 0);
    return outcome;
}

bool readPlainFile(const FolderBeneath& folder, size_t maxSize, std::string& content, int& error) {
    const int fd =
        ::openat(folder.fd(), folder.leaf().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = folder.leafError(errno);
        return false;
    }
    struct stat info {};
    // A link, pipe or device reports EACCES; a failed fstat reports its own errno.
    error = ::fstat(fd, &info) != 0 ? errno : !S_ISREG(info.st_mode) ? EACCES : 0;
    if (error == 0 && static_cast<unsigned long long>(info.st_size) > maxSize)
        error = EFBIG;
    if (error == 0 && !readAll(fd, static_cast<size_t>(info.st_size), content))
        error = EIO;
    ::close(fd);
    return error == 0;
}
