#pragma once

#include <memory>

#include "engine/audio/AudioDecoder.h"

namespace cocos2d {
namespace experimental {

// Where decoded sounds go: an OpenAL device, or the steady clock when no device opens. Voices
// are named by the engine's audio ids.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual bool start(int id, const DecodedSound& sound, bool loop, float volume) = 0;
    // Whether the voice has played to its end (never, for a looping one).
    virtual bool finished(int id) = 0;
    virtual void stop(int id) = 0;
    virtual bool isDevice() const = 0;
};

// The default device through OpenAL; null when none opens.
std::unique_ptr<AudioOutput> openOpenAlOutput();
// Voices that last their decoded duration on the steady clock.
std::unique_ptr<AudioOutput> openClockOutput();

} // namespace experimental
} // namespace cocos2d
