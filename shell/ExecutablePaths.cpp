#include "shell/ExecutablePaths.h"

#include "os/ExecutablePath.h"

std::string getExecutablePathUtf8() {
    return zant::os::executablePath();
}

std::string getExecutableFolder() {
    const std::string path = getExecutablePathUtf8();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
