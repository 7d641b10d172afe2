#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/DecodeQueue.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {
namespace experimental {

namespace {

const char kPollKey[] = "AudioEngine_poll";

// A finish callback may own what it calls (a script's handler): dropping one can run code that
// plays, stops or ends. So the engine drops a sound only once it is out of the table, and after
// its last use of the table.
struct Sound {
    std::string path;
    std::string profile;
    AudioEngine::FinishCallback onFinish;
    // Until its decoding is done a sound has no duration and no voice.
    bool started = false;
    float duration = -1.0f;
    bool loop = false;
    float volume = 1.0f;
};

using Sounds = std::map<int, Sound>;

// Everything the static interface works on; made on first use, gone after end().
struct Playback {
    std::unique_ptr<AudioOutput> output;
    // Declared after the output, so it stops decoding before the output goes.
    DecodeQueue decoding;
    Sounds sounds;
    std::map<std::string, std::chrono::steady_clock::time_point> lastStarts;
    int nextId = 0;
    bool polling = false;

    Playback() {
        output = openDeviceOutput();
        if (!output)
            output = openClockOutput();
    }

    bool allows(const AudioProfile& profile) const;
    void startPolling();
    void poll();
    std::vector<Sound> startDecoded();
    void collectFinished();
};

// A plain pointer: nothing is torn down during static destruction, when the director may
// already be gone; end() is the way out.
Playback* playback = nullptr;

// Scripts keep the default profile they were handed: it lives as long as the program, and end()
// only gives it its first values back.
AudioProfile defaultProfile;

Playback& current() {
    if (!playback)
        playback = new Playback();
    return *playback;
}

bool Playback::allows(const AudioProfile& profile) const {
    if (profile.maxInstances > 0) {
        const auto same = std::count_if(sounds.begin(), sounds.end(),
                                        [&](const auto& entry) { return entry.second.profile == profile.name; });
        if (static_cast<unsigned long>(same) >= profile.maxInstances)
            return false;
    }
    auto last = lastStarts.find(profile.name);
    return last == lastStarts.end() ||
           std::chrono::steady_clock::now() - last->second >= std::chrono::duration<double>(profile.minDelay);
}

void Playback::startPolling() {
    if (polling)
        return;
    polling = true;
    Director::getInstance()->getScheduler()->schedule([this](float) { poll(); }, this, 0, false, kPollKey);
}

// Runs the finish callbacks, which may end the engine: the sounds that could not start are
// dropped after them, with nothing left to touch.
void Playback::poll() {
    const std::vector<Sound> refused = startDecoded();
    collectFinished();
}

// A sound whose file did not decode, or whose voice did not start, is gone without finishing, as
// a stopped one is.
std::vector<Sound> Playback::startDecoded() {
    std::vector<Sound> refused;
    for (DecodeQueue::Result& result : decoding.take()) {
        auto found = sounds.find(result.id);
        if (found == sounds.end())
            continue;
        Sound& sound = found->second;
        if (!result.decoded || !output->start(result.id, result.sound, sound.loop, sound.volume)) {
            log("AudioEngine: \"%s\" cannot be played: %s", sound.path.c_str(),
                result.decoded ? "the output refused it" : result.error.c_str());
            refused.push_back(std::move(sound));
            sounds.erase(found);
            continue;
        }
        sound.started = true;
        sound.duration = static_cast<float>(result.sound.duration());
    }
    return refused;
}

// Finished sounds leave the table before their callbacks run, so a callback may play, stop or
// end freely.
void Playback::collectFinished() {
    std::vector<std::pair<int, Sound>> finished;
    for (auto it = sounds.begin(); it != sounds.end();) {
        if (it->second.started && output->finished(it->first)) {
            output->stop(it->first);
            finished.emplace_back(it->first, std::move(it->second));
            it = sounds.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [id, sound] : finished) {
        if (sound.onFinish)
            sound.onFinish(id, sound.path);
    }
}

Sound* find(int audioID) {
    if (!playback)
        return nullptr;
    auto found = playback->sounds.find(audioID);
    return found == playback->sounds.end() ? nullptr : &found->second;
}

} // namespace

void AudioEngine::end() {
    defaultProfile = AudioProfile{};
    if (!playback)
        return;
    Playback* gone = std::exchange(playback, nullptr);
    if (gone->polling)
        Director::getInstance()->getScheduler()->unschedule(kPollKey, gone);
    const Sounds dropped = std::move(gone->sounds);
    delete gone;
}

AudioProfile* AudioEngine::getDefaultProfile() {
    return &defaultProfile;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
    Playback& state = current();
    const AudioProfile& limits = profile ? *profile : defaultProfile;
    if (!state.allows(limits))
        return INVALID_AUDIO_ID;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    // Without the sound module no file can be decoded: the sound could never start.
    if (fullPath.empty() || !audioBackend())
        return INVALID_AUDIO_ID;
    const int id = state.nextId++;
    Sound& sound = state.sounds[id];
    sound.path = filePath;
    sound.profile = limits.name;
    sound.loop = loop;
    sound.volume = std::clamp(volume, 0.0f, 1.0f);
    state.decoding.push(id, fullPath);
    state.lastStarts[limits.name] = std::chrono::steady_clock::now();
    state.startPolling();
    return id;
}

void AudioEngine::stop(int audioID) {
    Sound* sound = find(audioID);
    if (!sound)
        return;
    playback->decoding.cancel(audioID);
    playback->output->stop(audioID);
    const Sound dropped = std::move(*sound);
    playback->sounds.erase(audioID);
}

void AudioEngine::stopAll() {
    if (!playback)
        return;
    for (const auto& entry : playback->sounds) {
        playback->decoding.cancel(entry.first);
        playback->output->stop(entry.first);
    }
    const Sounds dropped = std::move(playback->sounds);
    playback->sounds.clear();
}

AudioState AudioEngine::getState(int audioID) {
    const Sound* sound = find(audioID);
    if (!sound)
        return AudioState::ERROR;
    return sound->started ? AudioState::PLAYING : AudioState::INITIALIZING;
}

float AudioEngine::getDuration(int audioID) {
    const Sound* sound = find(audioID);
    return sound ? sound->duration : -1.0f;
}

int AudioEngine::getPlayingAudioCount() {
    return playback ? static_cast<int>(playback->sounds.size()) : 0;
}

bool AudioEngine::setFinishCallback(int audioID, const FinishCallback& callback) {
    Sound* sound = find(audioID);
    if (!sound)
        return false;
    const FinishCallback replaced = std::exchange(sound->onFinish, callback);
    return true;
}

bool AudioEngine::hasOutputDevice() {
    return current().output->isDevice();
}

} // namespace experimental
} // namespace cocos2d
