/*
 * Keeps the calls of the simple sound interface as state only: the background path, the last
 * effect id and a clamped volume, behind a singleton made on first getInstance and deleted by end.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <algorithm>

namespace CocosDenshion {

namespace {
SimpleAudioEngine* instance = nullptr;
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!instance)
        instance = new SimpleAudioEngine();
    return instance;
}

void SimpleAudioEngine::end() {
    delete instance;
    instance = nullptr;
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    // A null path is kept as empty, which reads back as not playing.
    _backgroundMusic = filePath ? filePath : "";
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    _backgroundMusic.clear();
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop) {
    return ++_lastEffectId;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

} // namespace CocosDenshion
