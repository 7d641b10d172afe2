#include "engine/audio/AudioOutput.h"

#include <atomic>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/ModuleEntry.h"

namespace cocos2d {
namespace experimental {

const AudioBackend* openAudioModule(const std::string& path, std::string& failure) {
    const auto entry = reinterpret_cast<AudioModuleEntry>(moduleEntry(path, kAudioModuleEntry, failure));
    if (!entry)
        return nullptr;
    const AudioBackend* backend = entry(kAudioBackendVersion);
    if (!backend)
        failure = path + " is from another build";
    return backend;
}

const AudioBackend* audioBackend() {
    static const AudioBackend* const backend = [] {
        const std::string folder = executableFolder();
        std::string failure = "the executable's folder is unknown";
        const AudioBackend* opened = folder.empty() ? nullptr : openAudioModule(folder + kAudioModuleFile, failure);
        if (!opened)
            log("cocos2d: no sound module (%s): sounds are neither decoded nor played", failure.c_str());
        return opened;
    }();
    return backend;
}

std::unique_ptr<AudioOutput> openDeviceOutput() {
    const AudioBackend* backend = audioBackend();
    std::unique_ptr<AudioOutput> device = backend ? backend->openDevice() : nullptr;
    static std::atomic<bool> told{false};
    if (!device && backend && !told.exchange(true))
        log("cocos2d: no sound device: sounds keep their time but are not heard");
    return device;
}

void quietSoundLibraryLog() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

bool decodeSoundFile(const std::string& path, DecodedSound* out) {
    const AudioBackend* backend = audioBackend();
    return backend && backend->decode(path, out);
}

} // namespace experimental
} // namespace cocos2d
