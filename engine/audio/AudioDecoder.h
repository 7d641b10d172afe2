#pragma once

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

// Decodes the file through the sound module (engine/audio/AudioOutput.h): mono or stereo, at most
// ten minutes. False otherwise, and when there is no sound module.
bool decodeSoundFile(const std::string& path, DecodedSound* out);

} // namespace experimental
} // namespace cocos2d
