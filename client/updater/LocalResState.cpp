/*
 * Reads and writes the updater's "<sign> <serial>" state and replaces files through a fixed ".tmp"
 * sibling. writeFile writes, optionally fsyncs, and deletes its file on any failure.
 * replaceFileAtomically flushes the temporary and renames it over the target.
 * writeUnflushedTemporary stops before the flush and the rename, so a caller can do both together
 * with other files.
 */
#include "client/updater/LocalResState.h"

#include "client/common/SplitString.h"
#include "os/process/FdTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zant {

bool parseSignSerial(const std::string& text, std::string& sign, int& serial) {
    std::vector<std::string> pieces;
    splitString(text, " \t\n", pieces);
    if (pieces.size() != 2)
        return false;
    sign = pieces[0];
    // The serial is whatever atoi reads: "7" gives 7, a piece with no leading digits gives 0, and
    // the parse still succeeds.
    serial = std::atoi(pieces[1].c_str());
    return true;
}

namespace {

bool writeFile(const std::string& path, const std::string& contents, bool flush) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = os::writeFully(fd, contents.data(), contents.size()) && (!flush || ::fsync(fd) == 0);
    // The close runs even after a failed write, so the descriptor is released either way, and a
    // failed close also fails the whole write.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

} // namespace

// A fixed temporary name: one left by a crash is overwritten and renamed by the next write.
bool replaceFileAtomically(const std::string& path, const std::string& contents) {
    const std::string temporary = path + ".tmp";
    const bool ok = writeFile(temporary, contents, true) && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool writeUnflushedTemporary(const std::string& path, const std::string& contents) {
    return writeFile(path + ".tmp", contents, false);
}

std::string localResSignSnPath(const std::string& resourcesDir) {
    return resourcesDir + "LocalResSignSn";
}

std::string localResSignSnText(const std::string& sign, int serial) {
    return sign + " " + std::to_string(serial);
}

bool writeLocalResSignSn(const std::string& resourcesDir, const std::string& sign, int serial) {
    return replaceFileAtomically(localResSignSnPath(resourcesDir), localResSignSnText(sign, serial));
}

} // namespace zant
