/*
 * Maps an entry name to a relative path under the destination, rejecting names that would leave
 * it.
 */
#include "engine/zip/ZipEntryName.h"

#include <cctype>

namespace cocos2d {

bool safeEntryPath(const std::string& name, std::string& path) {
    path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty() || path[0] == '/')
        return false;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return false;
    size_t start = 0;
    // Using <= checks the last segment too, including an empty one after a trailing '/'. Example:
    // "a/../b" fails on its ".." segment, while "a..b" passes because only an exact ".." matches.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace cocos2d
