#include "engine/platform/LazyLibrary.h"

#include "engine/base/Log.h"

#include <dlfcn.h>

namespace cocos2d {

bool LazyLibrary::load() {
    std::call_once(_once, [this] {
        // Resolved now, on the thread that first needs it (often a worker), not call by call.
        _handle = ::dlopen(_soname, RTLD_NOW | RTLD_LOCAL);
        if (!_handle) {
            const char* why = ::dlerror();
            log("cocos2d: can not load %s: %s", _soname, why ? why : "unknown reason");
        }
    });
    return _handle != nullptr;
}

void* LazyLibrary::symbol(const char* name) {
    if (!load())
        return nullptr;
    void* found = ::dlsym(_handle, name);
    if (!found)
        log("cocos2d: %s has no function %s", _soname, name);
    return found;
}

} // namespace cocos2d
