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

#define SOUND_FILE_FORWARD(name, failure, ...) CC_LAZY_FORWARD(soundFileLibrary(), name, failure, __VA_ARGS__)

SNDFILE* sf_open(const char* path, int mode, SF_INFO* sfinfo) {
    SOUND_FILE_FORWARD(sf_open, nullptr, path, mode, sfinfo);
}

sf_count_t sf_readf_short(SNDFILE* sndfile, short* ptr, sf_count_t frames) {
    SOUND_FILE_FORWARD(sf_readf_short, 0, sndfile, ptr, frames);
}

int sf_close(SNDFILE* sndfile) {
    SOUND_FILE_FORWARD(sf_close, SF_ERR_UNRECOGNISED_FORMAT, sndfile);
}
