/*
 * Gives tests scratch folders and whole-file reads and writes. makeTempFolder creates a unique
 * folder, and TempFolder owns one such folder and deletes its whole tree in the destructor.
 * TempFolder::write first creates any missing parent folders, then hands the bytes to
 * writeFileAtomically, which stages them in a sibling file and renames that file over the target.
 * removeTree and readFile report nothing: errors are dropped.
 */
#include "tests/kit/TestFiles.h"

#include "engine/platform/ExecutablePath.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testkit {

std::string executableFolder() {
    const std::string folder = cocos2d::executableFolder();
    if (folder.empty())
        throw std::runtime_error("cannot read /proc/self/exe");
    return folder;
}

std::string makeTempFolder(const std::string& prefix) {
    const char* base = getenv("TMPDIR");
    // mkdtemp rewrites the six X characters in place, which is why the pattern is a mutable string
    // passed through data(). A TMPDIR that is set but empty also falls back to /tmp.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    return pattern + "/";
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFileAtomically(const std::string& path, const std::string& contents) {
    // The process id keeps two test processes that write the same path from sharing one temporary
    // file.
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        throw std::runtime_error("cannot rename " + temporary + " to " + path);
    }
}

TempFolder::TempFolder(const std::string& prefix) : _path(makeTempFolder(prefix)) {}

TempFolder::~TempFolder() {
    removeTree(_path);
}

std::string TempFolder::write(const std::string& name, const std::string& contents) const {
    std::string full = _path + name;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    writeFileAtomically(full, contents);
    return full;
}

} // namespace testkit
