#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {
namespace experimental {

namespace {

const char kPollKey[] = "AudioEngine_poll";

struct Sound {
    std::string path;
    float duration = 0;
    std::string profile;
    AudioEngine::FinishCallback onFinish;
};

// Everything the static interface works on; made on first use, gone after end().
struct Playback {
    std::unique_ptr<AudioOutput> output;
    std::map<int, Sound> sounds;
    std::map<std::string, std::chrono::steady_clock::time_point> lastStarts;
    AudioProfile defaultProfile;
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
};

// A plain pointer: nothing is torn down during static destruction, when the director may
// already be gone; end() is the way out.
Playback* playback = nullptr;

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

// Finished sounds leave the table before their callbacks run, so a callback may play, stop or
// end freely.
void Playback::poll() {
    std::vector<std::pair<int, Sound>> finished;
    for (auto it = sounds.begin(); it != sounds.end();) {
        if (output->finished(it->first)) {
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
    if (!playback)
        return;
    if (playback->polling)
        Director::getInstance()->getScheduler()->unschedule(kPollKey, playback);
    delete playback;
    playback = nullptr;
}

AudioProfile* AudioEngine::getDefaultProfile() {
    return &current().defaultProfile;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
    Playback& state = current();
    const AudioProfile& limits = profile ? *profile : state.defaultProfile;
    if (!state.allows(limits))
        return INVALID_AUDIO_ID;
    DecodedSound decoded;
    if (!decodeSoundFile(FileUtils::getInstance()->fullPathForFilename(filePath), &decoded))
        return INVALID_AUDIO_ID;
    const int id = state.nextId;
    if (!state.output->start(id, decoded, loop, std::clamp(volume, 0.0f, 1.0f)))
        return INVALID_AUDIO_ID;
    ++state.nextId;
    state.sounds[id] = {filePath, static_cast<float>(decoded.duration()), limits.name, nullptr};
    state.lastStarts[limits.name] = std::chrono::steady_clock::now();
    state.startPolling();
    return id;
}

void AudioEngine::stop(int audioID) {
    if (find(audioID)) {
        playback->output->stop(audioID);
        playback->sounds.erase(audioID);
    }
}

void AudioEngine::stopAll() {
    if (!playback)
        return;
    for (const auto& entry : playback->sounds)
        playback->output->stop(entry.first);
    playback->sounds.clear();
}

AudioState AudioEngine::getState(int audioID) {
    return find(audioID) ? AudioState::PLAYING : AudioState::ERROR;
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
    sound->onFinish = callback;
    return true;
}

bool AudioEngine::hasOutputDevice() {
    return current().output->isDevice();
}

} // namespace experimental
} // namespace cocos2d
