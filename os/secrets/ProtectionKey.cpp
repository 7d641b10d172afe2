/*
 * Finds or makes the user's protection key. loadProtectionKey starts libsodium, requires an
 * absolute path and has the parent folder made private, then reads the file. readKeyFile accepts
 * the file only if it is a regular file, not a link, owned by the user, closed to others and
 * exactly kSize bytes long. Only a missing file leads to createKeyFile, and the key is then read
 * back from disk. Each refusal logs one line through logRefusal.
 */
#include "os/secrets/ProtectionKey.h"

#include "os/files/PrivateFolder.h"
#include "os/process/FdTransfer.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace zant {
namespace os {

namespace {

void logRefusal(const std::string& path, const char* why) {
    cocos2d::log("[ZANT] data protection key %s: %s", path.c_str(), why);
}

// A name with no slash maps to "/". loadProtectionKey calls this only on paths that already begin
// with '/'.
std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

enum class ReadResult { Read, Missing, Refused };

// Missing is returned only on ENOENT, so a key file that exists but is refused is never replaced
// by a new one. The checks run on the opened descriptor, so they describe the very file that is
// read.
ReadResult readKeyFile(const std::string& path, ProtectionKey& key) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        logRefusal(path, errno == ELOOP ? "is a symbolic link" : std::strerror(errno));
        return ReadResult::Refused;
    }
    struct stat info;
    const char* why = nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        why = "is not a regular file";
    else if (info.st_uid != geteuid())
        why = "belongs to another user";
    else if ((info.st_mode & 077) != 0)
        why = "is open to other users (mode must be 0600)";
    else if (info.st_size != static_cast<off_t>(ProtectionKey::kSize))
        why = "has the wrong size";
    else if (!readFully(fd, key.bytes, ProtectionKey::kSize))
        why = "cannot be read";
    close(fd);
    if (why) {
        logRefusal(path, why);
        return ReadResult::Refused;
    }
    return ReadResult::Read;
}

// Writes a new key under a temporary name and links it into place; a key that another process
// linked first wins (the caller reads the file again either way).
bool createKeyFile(const std::string& path) {
    std::string temporary = parentOf(path) + "/.protect.key.XXXXXX";
    const int fd = mkstemp(&temporary[0]); // mode 0600
    if (fd < 0)
        return false;
    ProtectionKey fresh;
    randombytes_buf(fresh.bytes, sizeof fresh.bytes);
    const bool written = fchmod(fd, 0600) == 0 && writeFully(fd, fresh.bytes, sizeof fresh.bytes) && fsync(fd) == 0;
    close(fd);
    // EEXIST counts as success: another process linked its key first, and this process's fresh
    // bytes are discarded together with the temporary name.
    const bool linked = written && (link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    // The temporary name is removed whether or not the link succeeded; after a link the key stays
    // reachable under path.
    unlink(temporary.c_str());
    if (linked) {
        const int folder = open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
    }
    return linked;
}

} // namespace

ProtectionKey::~ProtectionKey() {
    sodium_memzero(bytes, sizeof bytes);
}

bool loadProtectionKey(const std::string& path, ProtectionKey& key) {
    if (sodium_init() < 0) {
        logRefusal(path, "libsodium cannot start");
        return false;
    }
    if (path.empty() || path[0] != '/') {
        logRefusal(path, "no user data folder is known");
        return false;
    }
    if (!makePrivateFolder(parentOf(path))) {
        logRefusal(path, "its folder cannot be made private");
        return false;
    }
    switch (readKeyFile(path, key)) {
    case ReadResult::Read:
        return true;
    case ReadResult::Refused:
        return false;
    case ReadResult::Missing:
        break;
    }
    if (!createKeyFile(path)) {
        logRefusal(path, "cannot be created");
        return false;
    }
    // The key is read again rather than taken from the fresh bytes, so every racing caller ends
    // with the key that actually won the link.
    return readKeyFile(path, key) == ReadResult::Read;
}

} // namespace os
} // namespace zant
