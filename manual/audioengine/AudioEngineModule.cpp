#include "manual/audioengine/AudioEngineModule.h"

int open_audioengine_module(lua_State*) {
    return 1;
}
