#include "engine/audio/openal/SoundModule.h"

#include <sndfile.h>

#include <memory>

namespace cocos2d {
namespace experimental {

namespace {

constexpr double kMaxSeconds = 600.0;

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

bool decodeWithSoundFile(const std::string& path, DecodedSound* out) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file || info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0 ||
        static_cast<double>(info.frames) / info.samplerate > kMaxSeconds)
        return false;
    out->channels = info.channels;
    out->sampleRate = info.samplerate;
    out->samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    out->frames = sf_readf_short(file.get(), out->samples.data(), info.frames);
    out->samples.resize(static_cast<size_t>(out->frames) * static_cast<size_t>(info.channels));
    return out->frames > 0;
}

} // namespace experimental
} // namespace cocos2d
