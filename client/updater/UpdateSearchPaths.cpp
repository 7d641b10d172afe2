/*
 * Builds the search list in a fixed order of twelve packaged and downloaded folders, then appends
 * the saved paths unchanged, duplicates included.
 */
#include "client/updater/UpdateSearchPaths.h"

namespace zant {

std::vector<std::string> updateSearchPaths(const std::vector<std::string>& saved, const std::string& resourcesDir) {
    const std::string& r = resourcesDir;
    std::vector<std::string> paths = {
        "res", r + "frame", r + "stu", r + "res", r + "src", r + "skin", r, "frame", "stu", "res", "src", "skin",
    };
    paths.insert(paths.end(), saved.begin(), saved.end());
    return paths;
}

} // namespace zant
