/*
 * Stands in for a sound device by timing each voice on the steady clock: start records when the
 * voice's decoded duration runs out, finished compares the clock with that moment, and stop
 * forgets the voice; nothing is played.
 */
#include <chrono>
#include <unordered_map>

#include "engine/audio/AudioOutput.h"

namespace cocos2d {
namespace experimental {

namespace {

class ClockOutput : public AudioOutput {
public:
    bool start(int id, const DecodedSound& sound, bool loop, float) override {
        const auto length =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sound.duration()));
        // Starting an id already held replaces its voice.
        _voices[id] = {Clock::now() + length, loop};
        return true;
    }

    bool finished(int id) override {
        auto found = _voices.find(id);
        // An unknown or stopped id, and a looping voice, never count as finished.
        return found != _voices.end() && !found->second.loop && Clock::now() >= found->second.end;
    }

    void stop(int id) override { _voices.erase(id); }
    bool isDevice() const override { return false; }

private:
    using Clock = std::chrono::steady_clock;
    struct Voice {
        Clock::time_point end;
        bool loop = false;
    };
    std::unordered_map<int, Voice> _voices;
};

} // namespace

std::unique_ptr<AudioOutput> openClockOutput() {
    return std::make_unique<ClockOutput>();
}

} // namespace experimental
} // namespace cocos2d
