#include "shell/ExecutablePaths.h"

#include "os/ExecutablePath.h"

#include <limits.h>
#include <stdlib.h>

std::string getExecutablePathUtf8() { return zant::os::executablePath(); }

std::string getExecutableFolder() {
    const std::string path = getExecutablePathUtf8();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string getExecutableDirectory() {
    const std::string folder = getExecutableFolder();
    if (folder.empty())
        return std::string();
    char resolved[PATH_MAX];
    return realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
}
