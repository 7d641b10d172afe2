// The "cc" class of the engine's simple sound module.

#include "engine/audio/SimpleAudioEngine.h"
#include "lua-generated/GeneratedBindingKit.h"
#include "lua-generated/GeneratedClassRegistrar.h"
#include "lua-generated/GeneratedModules.h"

using namespace CocosDenshion;
using namespace generated;

namespace {

int audio_getInstance(lua_State* L) {
    if (argument_count(L) != 0)
        return wrong_argument_count(L, argument_count(L), 0);
    push_native_object(L, "cc.SimpleAudioEngine", SimpleAudioEngine::getInstance());
    return 1;
}

// engine:playEffect(filePath [, loop]) -> effect id
int audio_playEffect(lua_State* L) {
    const int count = argument_count(L);
    if (count < 1 || count > 2)
        return wrong_argument_count(L, count, 1);
    SimpleAudioEngine* self = receiver<SimpleAudioEngine>(L);
    lua_pushnumber(L, self->playEffect(luaL_checkstring(L, 2), count == 2 && lua_toboolean(L, 3)));
    return 1;
}

const GeneratedClass soundClasses[] = {
    {"SimpleAudioEngine", "cc.SimpleAudioEngine", "", typeid(SimpleAudioEngine),
     {{"getInstance", audio_getInstance},
      {"playEffect", audio_playEffect},
      {"getEffectsVolume", call0<&SimpleAudioEngine::getEffectsVolume>},
      {"setEffectsVolume", call1<float, &SimpleAudioEngine::setEffectsVolume>},
      {"isBackgroundMusicPlaying", call0<&SimpleAudioEngine::isBackgroundMusicPlaying>}}},
};

} // namespace

int register_generated_cocosdenshion_module(lua_State* L) {
    register_generated_classes(L, "cc", soundClasses);
    return 1;
}
