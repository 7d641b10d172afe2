#pragma once

#include <string>

namespace CocosDenshion {

// The simple sound interface: one background track and numbered effects. The stand-in has no
// audio device; it keeps what a script asked for so that scripts and tests can read it back.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static void end();

    void playBackgroundMusic(const char* filePath, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    bool isBackgroundMusicPlaying() const { return !_backgroundMusic.empty(); }
    // A new effect id (from 1) per call.
    unsigned int playEffect(const char* filePath, bool loop = false);
    float getEffectsVolume() const { return _effectsVolume; }
    // Clamped to 0..1.
    void setEffectsVolume(float volume);

private:
    SimpleAudioEngine() = default;

    std::string _backgroundMusic;
    unsigned int _lastEffectId = 0;
    float _effectsVolume = 1.0f;
};

} // namespace CocosDenshion
