// OpenAL, opened on first use (engine/platform/LazyLibrary.h): the first sound opens it with its
// sound servers' client libraries, not the start. Without it no device opens (a null device), and
// the engine keeps time on its clock output as on a machine without sound.

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/platform/LazyLibrary.h"

namespace {

cocos2d::LazyLibrary& openAlLibrary() {
    static cocos2d::LazyLibrary library("libopenal.so.1");
    return library;
}

} // namespace

#define AL_FUNCTION(name) CC_LAZY_FUNCTION(openAlLibrary(), name)

ALCdevice* alcOpenDevice(const ALCchar* devicename) {
    static const auto real = AL_FUNCTION(alcOpenDevice);
    return real ? real(devicename) : nullptr;
}

ALCboolean alcCloseDevice(ALCdevice* device) {
    static const auto real = AL_FUNCTION(alcCloseDevice);
    return real ? real(device) : ALC_FALSE;
}

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attrlist) {
    static const auto real = AL_FUNCTION(alcCreateContext);
    return real ? real(device, attrlist) : nullptr;
}

ALCboolean alcMakeContextCurrent(ALCcontext* context) {
    static const auto real = AL_FUNCTION(alcMakeContextCurrent);
    return real ? real(context) : ALC_FALSE;
}

void alcDestroyContext(ALCcontext* context) {
    static const auto real = AL_FUNCTION(alcDestroyContext);
    if (real)
        real(context);
}

ALenum alGetError() {
    static const auto real = AL_FUNCTION(alGetError);
    return real ? real() : AL_INVALID_OPERATION;
}

void alGenBuffers(ALsizei n, ALuint* buffers) {
    static const auto real = AL_FUNCTION(alGenBuffers);
    if (real)
        real(n, buffers);
}

void alDeleteBuffers(ALsizei n, const ALuint* buffers) {
    static const auto real = AL_FUNCTION(alDeleteBuffers);
    if (real)
        real(n, buffers);
}

void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
    static const auto real = AL_FUNCTION(alBufferData);
    if (real)
        real(buffer, format, data, size, freq);
}

void alGenSources(ALsizei n, ALuint* sources) {
    static const auto real = AL_FUNCTION(alGenSources);
    if (real)
        real(n, sources);
}

void alDeleteSources(ALsizei n, const ALuint* sources) {
    static const auto real = AL_FUNCTION(alDeleteSources);
    if (real)
        real(n, sources);
}

void alSourcei(ALuint source, ALenum param, ALint value) {
    static const auto real = AL_FUNCTION(alSourcei);
    if (real)
        real(source, param, value);
}

void alSourcef(ALuint source, ALenum param, ALfloat value) {
    static const auto real = AL_FUNCTION(alSourcef);
    if (real)
        real(source, param, value);
}

void alGetSourcei(ALuint source, ALenum param, ALint* value) {
    static const auto real = AL_FUNCTION(alGetSourcei);
    if (real)
        real(source, param, value);
}

void alSourcePlay(ALuint source) {
    static const auto real = AL_FUNCTION(alSourcePlay);
    if (real)
        real(source);
}

void alSourceStop(ALuint source) {
    static const auto real = AL_FUNCTION(alSourceStop);
    if (real)
        real(source);
}
