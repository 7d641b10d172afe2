/*
 * Picks the folder the program writes to: "data" beside the executable when it can be created and
 * written, otherwise a folder named after the executable under the user data home. The helpers
 * create missing folders with mkdir and test the result with stat and access before the choice is
 * made.
 */
#include "shell/DefaultWritablePath.h"

#include "engine/base/Log.h"
#include "os/files/UserDataHome.h"
#include "shell/ExecutablePaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Makes the folder and its missing parents.
bool makeFolders(const std::string& path) {
    // Each '/' after the first character ends a prefix to create, and the last pass takes the
    // whole path: "/a/b" creates "/a" and then "/a/b". Starting at 1 skips the root, and an
    // existing folder (EEXIST) is not an error.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

bool isWritableFolder(const std::string& path) {
    struct stat info;
    return makeFolders(path) && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           access(path.c_str(), W_OK) == 0;
}

} // namespace

std::string chooseDefaultWritablePath(const std::string& executableFolder, const std::string& executableName,
                                      const std::string& dataHome) {
    // With an empty data home there is no fallback, so this path is returned even when it failed
    // the test.
    const std::string beside = executableFolder + "/data";
    // An unknown executable folder would put "data" at the file system's root: never tried.
    if ((!executableFolder.empty() && isWritableFolder(beside)) || dataHome.empty())
        return beside;
    // The fallback keeps a trailing '/', cut off for makeFolders: data home "/d" and name "game"
    // give "/d/game/". A creation failure is only logged and the path is still returned.
    const std::string fallback = dataHome + "/" + executableName + "/";
    if (!makeFolders(fallback.substr(0, fallback.size() - 1)))
        cocos2d::log("zant-client: can not create the writable folder %s", fallback.c_str());
    cocos2d::log("zant-client: %s is not writable, the writable path is %s", beside.c_str(), fallback.c_str());
    return fallback;
}

std::string defaultWritablePath() {
    const std::string path = getExecutablePathUtf8();
    // Without any '/', rfind gives npos and npos + 1 wraps to 0, so the whole path becomes the
    // name; an empty name falls back to a fixed one.
    const std::string name = path.substr(path.rfind('/') + 1);
    return chooseDefaultWritablePath(getExecutableFolder(), name.empty() ? "zant-client" : name,
                                     zant::os::userDataHome());
}
