#include "engine/physics3d/Physics3DBackend.h"

#include <limits.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/ModuleEntry.h"

namespace cocos2d {

namespace {

// The running program's folder with its trailing '/'; empty when it cannot be read.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path))
        return std::string();
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

} // namespace

const Physics3DBackend* openPhysics3DModule(const std::string& path, std::string& failure) {
    const auto entry = reinterpret_cast<Physics3DModuleEntry>(moduleEntry(path, kPhysics3DModuleEntry, failure));
    if (!entry)
        return nullptr;
    const Physics3DBackend* backend = entry(kPhysics3DBackendVersion);
    if (!backend)
        failure = path + " is from another build";
    return backend;
}

const Physics3DBackend* physics3DBackend() {
    static const Physics3DBackend* const backend = [] {
        const std::string folder = programFolder();
        std::string failure = "the executable's folder is unknown";
        const Physics3DBackend* opened =
            folder.empty() ? nullptr : openPhysics3DModule(folder + kPhysics3DModuleFile, failure);
        if (!opened)
            log("cocos2d: no 3D physics module (%s): 3D physics worlds, shapes and bodies cannot be made",
                failure.c_str());
        return opened;
    }();
    return backend;
}

} // namespace cocos2d
