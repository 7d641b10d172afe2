/*
 * Decodes a whole file into 16-bit samples through libsndfile: refusalOf checks the header, the
 * buffer is sized from its frame count, and frames are read in blocks so the cancel flag is looked
 * at between blocks. A short read keeps what arrived.
 */
#include "engine/audio/openal/SoundModule.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>

namespace cocos2d {
namespace experimental {

namespace {

constexpr double kMaxSeconds = 600.0;
// Frames read between two looks at the cancel flag.
constexpr sf_count_t kBlockFrames = 65536;

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Why the header's sound is not decoded; empty when it may be.
std::string refusalOf(const SF_INFO& info) {
    if (info.channels < 1 || info.channels > 2)
        return "not mono or stereo";
    if (info.samplerate <= 0 || info.frames <= 0)
        return "no samples";
    // At 44100 Hz, 26460000 frames is exactly 600 seconds and passes; one frame more is refused.
    if (static_cast<double>(info.frames) / info.samplerate > kMaxSeconds)
        return "longer than 600 seconds";
    // Computed in double so frames times channels cannot overflow; a stereo minute at 48000 Hz is
    // 2880000 frames, 11520000 bytes.
    const double bytes = static_cast<double>(info.frames) * info.channels * sizeof(short);
    if (bytes > static_cast<double>(kMaxDecodedSoundBytes))
        return "decoded size of " + std::to_string(static_cast<long long>(bytes)) + " bytes exceeds the limit of " +
               std::to_string(kMaxDecodedSoundBytes) + " bytes";
    return std::string();
}

} // namespace

bool decodeWithSoundFile(const std::string& path, DecodedSound* out, std::string* error,
                         const std::atomic<bool>* cancelled) {
    SF_INFO info{};
    // The closer runs sf_close on every return once the file has opened.
    std::unique_ptr<SNDFILE, SoundFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        *error = "not a sound file that can be read";
        return false;
    }
    if (*error = refusalOf(info); !error->empty())
        return false;
    out->channels = info.channels;
    out->sampleRate = info.samplerate;
    out->samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = 0;
    while (read < info.frames) {
        if (cancelled && cancelled->load()) {
            *error = "cancelled";
            return false;
        }
        const sf_count_t got = sf_readf_short(file.get(), out->samples.data() + read * info.channels,
                                              std::min(kBlockFrames, info.frames - read));
        // A read of zero or an error ends the loop early; the samples are then cut to the frames
        // that arrived.
        if (got <= 0)
            break;
        read += got;
    }
    out->frames = read;
    out->samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    if (read == 0)
        *error = "no samples could be read";
    return read > 0;
}

} // namespace experimental
} // namespace cocos2d
