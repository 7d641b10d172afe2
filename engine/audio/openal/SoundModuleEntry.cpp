/*
 * Exports the module's entry function, which hands out one static backend forwarding to the OpenAL
 * output and the libsndfile decoder.
 */
#include "engine/audio/openal/SoundModule.h"

namespace cocos2d {
namespace experimental {

namespace {

class OpenAlBackend : public AudioBackend {
public:
    std::unique_ptr<AudioOutput> openDevice() const override { return openOpenAlOutput(); }
    bool decode(const std::string& path, DecodedSound* out, std::string* error,
                const std::atomic<bool>* cancelled) const override {
        return decodeWithSoundFile(path, out, error, cancelled);
    }
};

const OpenAlBackend backend;

} // namespace

} // namespace experimental
} // namespace cocos2d

extern "C" __attribute__((visibility("default"))) const cocos2d::experimental::AudioBackend*
zant_audio_backend(unsigned version) {
    // A caller built with another kAudioBackendVersion gets null rather than a backend whose
    // classes may differ.
    return version == cocos2d::experimental::kAudioBackendVersion ? &cocos2d::experimental::backend : nullptr;
}
