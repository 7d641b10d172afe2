/*
 * Keeps the engine's executable path up to its last '/': "/a/b/run" gives "/a/b", and "/run" gives
 * an empty folder.
 */
#include "shell/ExecutablePaths.h"

#include "engine/platform/ExecutablePath.h"

std::string getExecutablePathUtf8() {
    return cocos2d::executablePath();
}

std::string getExecutableFolder() {
    const std::string path = getExecutablePathUtf8();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
