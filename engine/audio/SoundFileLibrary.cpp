// libsndfile, opened on first use (engine/platform/LazyLibrary.h): with it come the FLAC, Vorbis,
// Opus and MPEG codecs, loaded when the first sound is decoded rather than at the start. Without
// it no file opens, and a sound fails to decode as an unreadable file does.

#include <sndfile.h>

#include "engine/platform/LazyLibrary.h"

namespace {

cocos2d::LazyLibrary& soundFileLibrary() {
    static cocos2d::LazyLibrary library("libsndfile.so.1");
    return library;
}

} // namespace

#define SOUND_FILE_FUNCTION(name) CC_LAZY_FUNCTION(soundFileLibrary(), name)

SNDFILE* sf_open(const char* path, int mode, SF_INFO* sfinfo) {
    static const auto real = SOUND_FILE_FUNCTION(sf_open);
    return real ? real(path, mode, sfinfo) : nullptr;
}

sf_count_t sf_readf_short(SNDFILE* sndfile, short* ptr, sf_count_t frames) {
    static const auto real = SOUND_FILE_FUNCTION(sf_readf_short);
    return real ? real(sndfile, ptr, frames) : 0;
}

int sf_close(SNDFILE* sndfile) {
    static const auto real = SOUND_FILE_FUNCTION(sf_close);
    return real ? real(sndfile) : SF_ERR_UNRECOGNISED_FORMAT;
}
