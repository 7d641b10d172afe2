/*
 * Opens the 3D physics module and answers its backend, either from a given path or, lazily and
 * only once, from the module file beside the executable, logging why when that open fails.
 */
#include "engine/physics3d/Physics3DBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/ModuleEntry.h"

namespace cocos2d {

const Physics3DBackend* openPhysics3DModule(const std::string& path, std::string& failure) {
    return moduleBackend<Physics3DBackend>(path, kPhysics3DModuleEntry, kPhysics3DBackendVersion, failure);
}

const Physics3DBackend* physics3DBackend() {
    // A function-local static: the lambda runs on the first call only, so a failure is logged once
    // and every later call answers the same null.
    static const Physics3DBackend* const backend = [] {
        std::string failure;
        const Physics3DBackend* opened = moduleBackendBesideExecutable<Physics3DBackend>(
            kPhysics3DModuleFile, kPhysics3DModuleEntry, kPhysics3DBackendVersion, failure);
        if (!opened)
            log("cocos2d: no 3D physics module (%s): 3D physics worlds, shapes and bodies cannot be made",
                failure.c_str());
        return opened;
    }();
    return backend;
}

} // namespace cocos2d
