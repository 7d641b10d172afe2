#pragma once

// Sound devices and sound files are reached through a module of their own beside the executable,
// kAudioModuleFile (OpenAL, libsndfile and the dozen sound server and codec libraries they
// bring), opened with the first sound: a start, and a game without sound, do not load them. The
// module exports one C function, kAudioModuleEntry (`const AudioBackend* entry(unsigned version)`),
// that answers its AudioBackend. Program and module are built from this header in one build; the
// version both sides check turns away a module left over from another build (raise it whenever
// these classes change). The module's code is in engine/audio/openal/.

#include <memory>
#include <string>

#include "engine/audio/AudioDecoder.h"

namespace cocos2d {
namespace experimental {

// Where decoded sounds go: a sound device, or the steady clock when none opens. Voices are named
// by the engine's audio ids.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual bool start(int id, const DecodedSound& sound, bool loop, float volume) = 0;
    // Whether the voice has played to its end (never, for a looping one).
    virtual bool finished(int id) = 0;
    virtual void stop(int id) = 0;
    virtual bool isDevice() const = 0;
};

class AudioBackend {
public:
    // The default device; null when none opens (the libraries' own complaints kept quiet).
    virtual std::unique_ptr<AudioOutput> openDevice() const = 0;
    // The whole file, bounded as decodeSoundFile (engine/audio/AudioDecoder.h) says.
    virtual bool decode(const std::string& path, DecodedSound* out, std::string* error,
                        const std::atomic<bool>* cancelled) const = 0;

protected:
    ~AudioBackend() = default;
};

constexpr unsigned kAudioBackendVersion = 2;

constexpr const char* kAudioModuleFile = "libzant-audio.so";
constexpr const char* kAudioModuleEntry = "zant_audio_backend";

// The backend of the module beside the executable, opened on the first call; null when it cannot
// be opened, which is logged (with the reason) on that call only.
const AudioBackend* audioBackend();

// The default device through the module; null when there is no module or no device (said once).
std::unique_ptr<AudioOutput> openDeviceOutput();
// Asks OpenAL for no log lines of its own (it reads the level from the environment) unless the user
// chose a level. Call it before any thread starts: changing the environment is not thread-safe.
void quietSoundLibraryLog();

// Voices that last their decoded duration on the steady clock.
std::unique_ptr<AudioOutput> openClockOutput();

} // namespace experimental
} // namespace cocos2d
