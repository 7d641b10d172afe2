#pragma once

// The audio engine module: the generated "ccexp" classes, the audio profile's fields and the
// finish callback.

struct lua_State;

// Registers the module when "_G" is a table; answers 1.
int open_audioengine_module(lua_State* L);
