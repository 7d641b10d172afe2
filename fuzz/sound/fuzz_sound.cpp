// The sound decoder (WAV, FLAC, Ogg Vorbis and whatever else libsndfile reads) on any file:
// decoded or refused, never a crash or more samples than the byte limit.

#include "engine/audio/AudioDecoder.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cocos2d::experimental;
    DecodedSound sound;
    std::string error;
    if (decodeSoundFile(fuzz::writeScratchFile("sound", fuzz::textOf(data, size)), &sound, &error) &&
        (long long)(sound.samples.size() * sizeof(short)) > kMaxDecodedSoundBytes)
        std::abort();
    return 0;
}
