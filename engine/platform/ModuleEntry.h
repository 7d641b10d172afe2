#pragma once

// The program's own modules (shared libraries built with it and kept beside the executable) are
// opened on first use and reached through one exported C function each, their entry.

#include <string>

#include "engine/platform/ExecutablePath.h"

namespace cocos2d {

// The function `entry` of the module at `path`; null and the loader's reason in `failure` when the
// file is no library that loads or has no such function. The module is bound at once and kept to
// itself (its symbols stay out of the program's way), and stays loaded once its entry is found.
void* moduleEntry(const std::string& path, const char* entry, std::string& failure);

// What the entry of the module at `path` answers when asked for `version`: a module's entry has
// the shape `const Backend* entry(unsigned version)` and answers null to another build's version.
// Null and the reason in `failure` when there is no such module or it is from another build.
template <class Backend>
const Backend* moduleBackend(const std::string& path, const char* entry, unsigned version, std::string& failure) {
    using Entry = const Backend* (*)(unsigned);
    const auto function = reinterpret_cast<Entry>(moduleEntry(path, entry, failure));
    if (!function)
        return nullptr;
    const Backend* backend = function(version);
    if (!backend)
        failure = path + " is from another build";
    return backend;
}

// The same for the module file `name` in the executable's folder.
template <class Backend>
const Backend* moduleBackendBesideExecutable(const std::string& name, const char* entry, unsigned version,
                                             std::string& failure) {
    const std::string folder = executableFolder();
    if (folder.empty()) {
        failure = "the executable's folder is unknown";
        return nullptr;
    }
    return moduleBackend<Backend>(folder + name, entry, version, failure);
}

} // namespace cocos2d
