// The "ccexp" classes of the engine's audio engine module.

#include "engine/audio/AudioEngine.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using cocos2d::experimental::AudioEngine;
using cocos2d::experimental::AudioProfile;

namespace {

// play2d(file [, loop [, volume]])
int play(const std::string& filePath) {
    return AudioEngine::play2d(filePath);
}

// Each wrapper calls play2d with a fixed number of arguments, one, two or three, and play2d's own
// defaults fill the rest. The play2d row lists them together under by_count, so play2d(file),
// play2d(file, loop) and play2d(file, loop, volume) each reach their own wrapper.
int playLooped(const std::string& filePath, bool loop) {
    return AudioEngine::play2d(filePath, loop);
}

int playAtVolume(const std::string& filePath, bool loop, float volume) {
    return AudioEngine::play2d(filePath, loop, volume);
}

// Each row holds the Lua class name, its full name under ccexp, the parent's full name ("" for
// none), the C++ type and its script methods. AudioProfile has no parent and no methods.
const GeneratedClass audioClasses[] = {
    {"AudioProfile", "ccexp.AudioProfile", "", typeid(AudioProfile), {}},
    {"AudioEngine",
     "ccexp.AudioEngine",
     "",
     typeid(AudioEngine),
     {{"play2d", by_count<Method<&play>, Method<&playLooped>, Method<&playAtVolume>>},
      {"stop", remove_by_id<&AudioEngine::stop>},
      {"stopAll", method<&AudioEngine::stopAll>},
      {"getState", method<&AudioEngine::getState>},
      {"getDuration", method<&AudioEngine::getDuration>},
      {"getPlayingAudioCount", method<&AudioEngine::getPlayingAudioCount>},
      {"getDefaultProfile", method<&AudioEngine::getDefaultProfile>},
      {"hasOutputDevice", method<&AudioEngine::hasOutputDevice>},
      {"end", method<&AudioEngine::end>}}},
};

} // namespace

// Puts both rows of audioClasses into the "ccexp" namespace of the state.
int register_generated_audioengine_module(lua_State* L) {
    register_generated_classes(L, "ccexp", audioClasses);
    return 1;
}
