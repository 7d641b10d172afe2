#include <AL/al.h>
#include <AL/alc.h>

#include <dlfcn.h>

#include <mutex>
#include <unordered_map>

#include "engine/audio/openal/SoundModule.h"

namespace cocos2d {
namespace experimental {

namespace {

class OpenAlOutput : public AudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {}

    ~OpenAlOutput() override {
        while (!_voices.empty())
            stop(_voices.begin()->first);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    bool start(int id, const DecodedSound& sound, bool loop, float volume) override {
        Voice voice;
        alGenBuffers(1, &voice.buffer);
        alBufferData(voice.buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                     static_cast<ALsizei>(sound.samples.size() * sizeof(short)), sound.sampleRate);
        alGenSources(1, &voice.source);
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.buffer));
        alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(voice.source, AL_GAIN, volume);
        alSourcePlay(voice.source);
        _voices[id] = voice;
        if (alGetError() == AL_NO_ERROR)
            return true;
        stop(id);
        return false;
    }

    bool finished(int id) override {
        auto found = _voices.find(id);
        if (found == _voices.end())
            return false;
        ALint state = AL_STOPPED;
        alGetSourcei(found->second.source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }

    void stop(int id) override {
        auto found = _voices.find(id);
        if (found == _voices.end())
            return;
        alSourceStop(found->second.source);
        alDeleteSources(1, &found->second.source);
        alDeleteBuffers(1, &found->second.buffer);
        _voices.erase(found);
    }

    bool isDevice() const override { return true; }

private:
    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;
    };
    ALCdevice* _device;
    ALCcontext* _context;
    std::unordered_map<int, Voice> _voices;
};

// ALSA's error handler as <alsa/asoundlib.h> declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound device, ALSA writes its failed attempts to the terminal (eight lines) before the
// player sees anything; the engine says it once in its own log instead (OpenAL's own line is the
// program's business: quietSoundLibraryLog). ALSA is opened by OpenAL's backend: opening it here
// first, for its error handler, gives that backend the same instance with its complaints dropped.
void quietAlsa() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        using SetHandler = int (*)(AlsaErrorHandler);
        const auto setHandler = alsa ? reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
        if (setHandler)
            setHandler(ignoreAlsaError);
    });
}

} // namespace

std::unique_ptr<AudioOutput> openOpenAlOutput() {
    quietAlsa();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(device, context);
}

} // namespace experimental
} // namespace cocos2d
