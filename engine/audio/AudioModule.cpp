/*
 * Opens the sound module beside the executable once, on first use, and routes decoding and device
 * output through it. openDeviceOutput asks the module for a device and logs once when there is
 * none. decodeSoundFile forwards to the module, or fails with a reason when the module is missing.
 */
#include "engine/audio/AudioOutput.h"

#include <atomic>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/ModuleEntry.h"

namespace cocos2d {
namespace experimental {

const AudioBackend* audioBackend() {
    // The function-local static is initialised once, even across threads, so a failure is cached
    // and the module is never retried.
    static const AudioBackend* const backend = [] {
        std::string failure;
        const AudioBackend* opened = moduleBackendBesideExecutable<AudioBackend>(kAudioModuleFile, kAudioModuleEntry,
                                                                                 kAudioBackendVersion, failure);
        if (!opened)
            log("cocos2d: no sound module (%s): sounds are neither decoded nor played", failure.c_str());
        return opened;
    }();
    return backend;
}

std::unique_ptr<AudioOutput> openDeviceOutput() {
    const AudioBackend* backend = audioBackend();
    std::unique_ptr<AudioOutput> device = backend ? backend->openDevice() : nullptr;
    // The atomic exchange makes the message appear once, however many threads ask.
    static std::atomic<bool> told{false};
    // Nothing is logged without a backend, since audioBackend already logged that case.
    if (!device && backend && !told.exchange(true))
        log("cocos2d: no sound device: sounds keep their time but are not heard");
    return device;
}

void quietSoundLibraryLog() {
    // The last argument 0 keeps any value already set in the environment.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

bool decodeSoundFile(const std::string& path, DecodedSound* out, std::string* error,
                     const std::atomic<bool>* cancelled) {
    const AudioBackend* backend = audioBackend();
    if (!backend) {
        *error = "no sound module";
        return false;
    }
    return backend->decode(path, out, error, cancelled);
}

} // namespace experimental
} // namespace cocos2d
