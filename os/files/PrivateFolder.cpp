#include "os/files/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zant {
namespace os {

namespace {

constexpr mode_t kPrivateFolderMode = 0700;

// Creates every missing folder of `folder` with mode 0700; existing ones are left as they are.
bool makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
        if (mkdir(part.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

} // namespace

bool makePrivateFolder(const std::string& folder) {
    if (folder.empty() || !makeFolders(folder))
        return false;
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    return (info.st_mode & 07777) == kPrivateFolderMode || chmod(folder.c_str(), kPrivateFolderMode) == 0;
}

} // namespace os
} // namespace zant
