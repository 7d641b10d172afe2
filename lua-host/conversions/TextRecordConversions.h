#pragma once

// Label records as Lua tables: the system-font definition and the TrueType configuration.
// Readers never raise and leave the Lua stack as they found it; pushers push one new table
// (nothing for a null state).

struct lua_State;

namespace cocos2d {
struct FontDefinition;
struct _ttfConfig;
} // namespace cocos2d

// False for a value that is not a table. Otherwise the shadow and the stroke start switched off
// and the fill white; absent keys take "Arial", 32 and alignments 0. "shadowEnabled" true sets
// offset (5, 5), blur 1 and opacity 1 before the shadow keys are read; the shadow keys are read
// whenever "shadowEnabled" is present. "strokeEnabled" true sets size 1 and blue before the
// stroke keys are read; otherwise they are ignored. Font and stroke alpha keep their values.
bool read_font_definition(lua_State* L, int index, cocos2d::FontDefinition* out, const char* functionName);
void push_font_definition(lua_State* L, const cocos2d::FontDefinition& definition);

// False for a value that is not a table. Absent or mistyped keys: empty path, size 0, glyphs 1,
// no custom glyphs, no distance field, outline 0. The custom glyphs are copied.
bool read_ttf_config(lua_State* L, int index, cocos2d::_ttfConfig* out, const char* functionName);
void push_ttf_config(lua_State* L, const cocos2d::_ttfConfig& config);
