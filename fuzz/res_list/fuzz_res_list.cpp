// The resource list and the name checks: whatever a patch server answers, the list is read or
// refused, and every name it accepts is one plain file name.

#include "client/updater/ResList.h"
#include "engine/zip/ZipEntryName.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zant::ResList list;
    int jsonError = 0;
    if (zant::parseResList(reinterpret_cast<const char*>(data), size, list, jsonError) == zant::ResListStatus::Ok)
        for (const zant::ResTask& task : list.entries)
            if (!zant::isPlainFileName(task.name) || task.size < 0 || task.name.find('/') != std::string::npos)
                std::abort();

    // The whole input as a package name and as a zip entry name.
    const std::string name = fuzz::textOf(data, size);
    if (zant::isPlainFileName(name) && (name.find("..") != std::string::npos || name.find('/') != std::string::npos))
        std::abort();
    std::string path;
    if (cocos2d::safeEntryPath(name, path) &&
        (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos))
        std::abort();
    return 0;
}
