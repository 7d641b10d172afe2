#include "engine/platform/ModuleEntry.h"

#include <dlfcn.h>

namespace cocos2d {

namespace {

std::string lastLoaderError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

} // namespace

void* moduleEntry(const std::string& path, const char* entry, std::string& failure) {
    // Bound now: a library the module needs that is missing shows here, not at a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        failure = lastLoaderError();
        return nullptr;
    }
    void* function = dlsym(handle, entry);
    if (!function) {
        failure = lastLoaderError();
        dlclose(handle);
    }
    return function;
}

} // namespace cocos2d
