// Program entry of zant-client: takes the game folder and runs the application loop until the
// window closes, the game ends or the frame limit (ZANT_EXIT_AFTER_FRAMES) is reached.

#include "engine/platform/FileUtils.h"
#include "shell/MinimalApp.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Returns false (after saying why) when the arguments cannot be used. Other options belong to
// the full launch settings and are ignored here.
bool parseArguments(int argc, char** argv, std::string& workdir) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-workdir") != 0)
            continue;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "zant-client: -workdir needs a folder\n");
            return false;
        }
        workdir = argv[++i];
    }
    return true;
}

// The folder as an absolute path with a trailing '/', or empty when it is not a folder.
std::string resolveFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    struct stat info;
    if (!realpath(folder.c_str(), resolved) || stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode))
        return std::string();
    std::string path = resolved;
    if (path.back() != '/')
        path += '/';
    return path;
}

} // namespace

int main(int argc, char** argv) {
    std::string workdir;
    if (!parseArguments(argc, argv, workdir))
        return 2;
    if (!workdir.empty()) {
        const std::string folder = resolveFolder(workdir);
        if (folder.empty()) {
            std::fprintf(stderr, "zant-client: game folder not found: %s\n", workdir.c_str());
            return 2;
        }
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(folder);
    }

    MinimalApp app;
    const int status = app.run();
    std::printf("zant-client: %u frames ran\n", app.getFramesRun());
    return status;
}
