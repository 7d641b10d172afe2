// The sound decoder (WAV, FLAC, Ogg Vorbis and whatever else libsndfile reads) on any file:
// decoded or refused, never a crash or more samples than the byte limit.

#include "engine/audio/AudioDecoder.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

// libsndfile leaves a Vorbis stream's header block behind when it refuses a broken Ogg file;
// that is Debian's library, not a path of ours, and would stop every run at its first one.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cocos2d::experimental;
    DecodedSound sound;
    std::string error;
    if (decodeSoundFile(fuzz::writeScratchFile("sound", fuzz::textOf(data, size)), &sound, &error) &&
        (long long)(sound.samples.size() * sizeof(short)) > kMaxDecodedSoundBytes)
        std::abort();
    return 0;
}
