#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace cocos2d {
namespace experimental {

// A whole sound file as 16-bit samples, interleaved by channel.
struct DecodedSound {
    std::vector<short> samples;
    int channels = 0;
    int sampleRate = 0;
    long long frames = 0;

    double duration() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// The samples of one decoded sound are bounded in bytes, not only in seconds: a header may claim
// any sample rate, and ten minutes at the highest rate a FLAC header can state are gigabytes.
// 128 MiB holds ten minutes of stereo at 48 kHz.
constexpr long long kMaxDecodedSoundBytes = 128LL * 1024 * 1024;

// Decodes the file through the sound module (engine/audio/AudioOutput.h): mono or stereo, at most ten minutes and
// kMaxDecodedSoundBytes of samples, checked against the header before anything is allocated.
// False, with the reason in `error`, otherwise (also when there is no sound module). When `cancelled` is given and
// becomes true the decoding stops between blocks of samples and fails.
bool decodeSoundFile(const std::string& path, DecodedSound* out, std::string* error,
                     const std::atomic<bool>* cancelled = nullptr);

} // namespace experimental
} // namespace cocos2d
