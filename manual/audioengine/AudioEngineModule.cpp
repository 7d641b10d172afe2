#include "manual/audioengine/AudioEngineModule.h"

#include <tolua++.h>

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "lua-generated/GeneratedModules.h"
#include "lua-host/LuaStack.h"
#include "manual/ModuleEntry.h"
#include "manual/OwnedHandler.h"
#include "manual/ScriptCallbacks.h"
#include "manual/core/ClassExtension.h"

using namespace cocos2d;
using namespace cocos2d::binding;
using cocos2d::experimental::AudioEngine;
using cocos2d::experimental::AudioProfile;

namespace {

AudioProfile* profile_of(lua_State* L) {
    AudioProfile* profile = nullptr;
    if (!read_native_object(L, 1, "ccexp.AudioProfile", &profile, "ccexp.AudioProfile") || !profile)
        raise_invalid_receiver(L, "ccexp.AudioProfile");
    return profile;
}

// A field write counts only with exactly one value (tolua++ passes the object and the value).
bool one_value(lua_State* L) {
    return lua_gettop(L) == 2;
}

// A copy: Lua collects before it copies the bytes, and a finalizer may name the profile anew.
int get_name(lua_State* L) {
    const std::string name = profile_of(L)->name;
    lua_pushlstring(L, name.data(), name.size());
    return 1;
}

// A value with no string form leaves the name as it was.
int set_name(lua_State* L) {
    AudioProfile* profile = profile_of(L);
    if (one_value(L) && lua_isstring(L, 2)) {
        size_t length = 0;
        const char* text = lua_tolstring(L, 2, &length);
        profile->name.assign(text, length);
    }
    return 0;
}

int get_maxInstances(lua_State* L) {
    lua_pushnumber(L, profile_of(L)->maxInstances);
    return 1;
}

// Truncated; a value that is no number is 0, a number beyond the unsigned 32-bit range raises.
int set_maxInstances(lua_State* L) {
    AudioProfile* profile = profile_of(L);
    if (one_value(L))
        profile->maxInstances = plain_argument<unsigned int>(L, 2, "ccexp.AudioProfile.maxInstances");
    return 0;
}

int get_minDelay(lua_State* L) {
    lua_pushnumber(L, profile_of(L)->minDelay);
    return 1;
}

// A value that is no number is 0.
int set_minDelay(lua_State* L) {
    AudioProfile* profile = profile_of(L);
    if (one_value(L))
        profile->minDelay = plain_argument<double>(L, 2, "ccexp.AudioProfile.minDelay");
    return 0;
}

void add_profile_fields(lua_State* L) {
    lua_pushstring(L, "ccexp.AudioProfile");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        tolua_variable(L, "name", guarded<get_name>.get(), guarded<set_name>.get());
        tolua_variable(L, "maxInstances", guarded<get_maxInstances>.get(), guarded<set_maxInstances>.get());
        tolua_variable(L, "minDelay", guarded<get_minDelay>.get(), guarded<set_minDelay>.get());
    }
    lua_pop(L, 1);
}

// ccexp.AudioEngine:setFinishCallback(audioID, handler): the handler runs once, with the id and
// the file path, when the sound ends by itself. The engine drops the callback of a sound that
// cannot finish any more (stopped, its callback replaced, the engine ended, an unknown id), and
// the handler goes with it.
int setFinishCallback(lua_State* L) {
    int audioId = 0;
    read_int32(L, 2, &audioId, function_name(L));
    const std::shared_ptr<OwnedHandler> handler = OwnedHandler::take(owner_state(L), toluafix_register_function(L, 3));
    AudioEngine::setFinishCallback(audioId, [handler](int id, const std::string& path) {
        if (LuaStack* stack = handler->stack()) {
            stack->pushInt(id);
            stack->pushString(path.data(), static_cast<int>(path.size()));
            stack->runHandler(handler->id(), 2);
        }
        handler->release();
    });
    return 0;
}

const FunctionRow audioEngineRows[] = {{"setFinishCallback", counted<2, setFinishCallback, kCountC>}};

int extend_audio_classes(lua_State* L) {
    add_profile_fields(L);
    extend_class(L, "ccexp.AudioEngine", audioEngineRows);
    return 0;
}

} // namespace

int open_audioengine_module(lua_State* L) {
    return open_module_with(L, {register_generated_audioengine_module, extend_audio_classes});
}
