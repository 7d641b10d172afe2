#include "client/updater/LocalResState.h"

#include "client/common/SplitString.h"
#include "os/FdTransfer.h"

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
    serial = std::atoi(pieces[1].c_str());
    return true;
}

// A fixed temporary name: one left by a crash is overwritten and renamed by the next write.
bool replaceFileAtomically(const std::string& path, const std::string& contents) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = os::writeFully(fd, contents.data(), contents.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool writeLocalResSignSn(const std::string& resourcesDir, const std::string& sign, int serial) {
    return replaceFileAtomically(resourcesDir + "LocalResSignSn", sign + " " + std::to_string(serial));
}

} // namespace zant
