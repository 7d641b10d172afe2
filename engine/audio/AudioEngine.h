#pragma once

#include <functional>
#include <string>

namespace cocos2d {
namespace experimental {

// Limits shared by the sounds played with it.
struct AudioProfile {
    std::string name;
    // 0: no limit on the sounds of this profile playing at once.
    unsigned int maxInstances = 0;
    // Seconds that must pass between two starts of this profile's sounds.
    double minDelay = 0.0;
};

enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

// Plays sound files: decoded with libsndfile off the main thread, heard through OpenAL when an output device opens.
// Without one the same sounds run silently for their decoded length on the steady clock, so
// scripts see the same ids, states and finish callbacks either way. Finished sounds are noticed
// once per frame on the main thread, where their finish callbacks run.
class AudioEngine {
public:
    using FinishCallback = std::function<void(int, const std::string&)>;

    static const int INVALID_AUDIO_ID = -1;

    // Stops every sound (no finish callbacks) and closes the output.
    static void end();
    static AudioProfile* getDefaultProfile();

    // The new sound's id, or INVALID_AUDIO_ID when there is no such file or the profile's limits
    // refuse it. Answers at once: the file is decoded on a thread of its own, and the sound is
    // INITIALIZING, without a duration, until a frame after its decoding starts it. A file that
    // does not decode ends the sound without finishing it, with a log line.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);
    // Stopping is not finishing: the finish callback is dropped.
    static void stop(int audioID);
    static void stopAll();
    static AudioState getState(int audioID);
    // Seconds; -1 for an unknown id or a sound still decoding.
    static float getDuration(int audioID);
    static int getPlayingAudioCount();
    // Runs once when the sound ends by itself; false (and `callback` dropped) for an unknown id.
    static bool setFinishCallback(int audioID, const FinishCallback& callback);
    // Whether sounds are heard (an output device opened) or only timed.
    static bool hasOutputDevice();
};

} // namespace experimental
} // namespace cocos2d
