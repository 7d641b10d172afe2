// The "cc" class of the engine's simple sound module.

#include "engine/audio/SimpleAudioEngine.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace CocosDenshion;
using namespace cocos2d::binding;

namespace {

// engine:playEffect(filePath [, loop]) -> effect id
int audio_playEffect(lua_State* L) {
    // The receiver is read first. The file path is at index 2, after the receiver at index 1.
    SimpleAudioEngine* self = receiver<SimpleAudioEngine>(L);
    // The path is held in a std::string so that the c_str pointer passed below stays valid for the
    // whole playEffect call.
    const std::string path = argument<std::string>(L, 2);
    // The loop flag is read from index 3 only when a second argument follows the path.
    // engine:playEffect("a.wav", true) has a count of 2 and loops, while
    // engine:playEffect("a.wav") has a count of 1 and plays without looping, and index 3 is never
    // read.
    push_value(L, self->playEffect(path.c_str(), argument_count(L) == 2 && argument<bool>(L, 3)));
    return 1;
}

// The empty parent string means cc.SimpleAudioEngine names no parent. playEffect is wrapped as
// counted_between<1, 2, ...>, the one-to-two argument range that audio_playEffect's branch on
// argument_count relies on.
const GeneratedClass soundClasses[] = {
    {"SimpleAudioEngine",
     "cc.SimpleAudioEngine",
     "",
     typeid(SimpleAudioEngine),
     {{"getInstance", method<&SimpleAudioEngine::getInstance>},
      {"playEffect", counted_between<1, 2, audio_playEffect>},
      {"getEffectsVolume", method<&SimpleAudioEngine::getEffectsVolume>},
      {"setEffectsVolume", method<&SimpleAudioEngine::setEffectsVolume>},
      {"isBackgroundMusicPlaying", method<&SimpleAudioEngine::isBackgroundMusicPlaying>}}},
};

} // namespace

int register_generated_cocosdenshion_module(lua_State* L) {
    register_generated_classes(L, "cc", soundClasses);
    return 1;
}
