/*
 * Gives each fuzz target one temporary folder per process, made on the first scratchFolder call
 * and removed when that static is destroyed at exit, plus file writing into it, a count of child
 * levels and a silent log sink.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/2d/Node.h"
#include "engine/base/Log.h"

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zant-fuzz-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, and no target can run without the folder, so the
        // process aborts.
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

const std::string& scratchFolder() {
    static ScratchFolder folder;
    return folder.path;
}

std::string writeScratchFile(const std::string& name, const std::string& bytes) {
    const std::string path = scratchFolder() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

int treeDepth(const cocos2d::Node* node) {
    int deepest = 0;
    for (const cocos2d::Node* child : node->getChildren())
        deepest = std::max(deepest, treeDepth(child) + 1);
    return deepest;
}

void quietLog() {
    cocos2d::setLogSink([](const std::string&) {});
}

} // namespace fuzz
