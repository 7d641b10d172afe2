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

#define AL_FORWARD(name, failure, ...) CC_LAZY_FORWARD(openAlLibrary(), name, failure, __VA_ARGS__)

ALCdevice* alcOpenDevice(const ALCchar* devicename) {
    AL_FORWARD(alcOpenDevice, nullptr, devicename);
}

ALCboolean alcCloseDevice(ALCdevice* device) {
    AL_FORWARD(alcCloseDevice, ALC_FALSE, device);
}

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attrlist) {
    AL_FORWARD(alcCreateContext, nullptr, device, attrlist);
}

ALCboolean alcMakeContextCurrent(ALCcontext* context) {
    AL_FORWARD(alcMakeContextCurrent, ALC_FALSE, context);
}

void alcDestroyContext(ALCcontext* context) {
    AL_FORWARD(alcDestroyContext, void(), context);
}

ALenum alGetError() {
    AL_FORWARD(alGetError, AL_INVALID_OPERATION);
}

void alGenBuffers(ALsizei n, ALuint* buffers) {
    AL_FORWARD(alGenBuffers, void(), n, buffers);
}

void alDeleteBuffers(ALsizei n, const ALuint* buffers) {
    AL_FORWARD(alDeleteBuffers, void(), n, buffers);
}

void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
    AL_FORWARD(alBufferData, void(), buffer, format, data, size, freq);
}

void alGenSources(ALsizei n, ALuint* sources) {
    AL_FORWARD(alGenSources, void(), n, sources);
}

void alDeleteSources(ALsizei n, const ALuint* sources) {
    AL_FORWARD(alDeleteSources, void(), n, sources);
}

void alSourcei(ALuint source, ALenum param, ALint value) {
    AL_FORWARD(alSourcei, void(), source, param, value);
}

void alSourcef(ALuint source, ALenum param, ALfloat value) {
    AL_FORWARD(alSourcef, void(), source, param, value);
}

void alGetSourcei(ALuint source, ALenum param, ALint* value) {
    AL_FORWARD(alGetSourcei, void(), source, param, value);
}

void alSourcePlay(ALuint source) {
    AL_FORWARD(alSourcePlay, void(), source);
}

void alSourceStop(ALuint source) {
    AL_FORWARD(alSourceStop, void(), source);
}
