#pragma once

// The drawing, shader, texture, sprite, label and tile-map extensions. Not built yet: each adds
// nothing.

struct lua_State;

void extend_DrawNode(lua_State* L);
void extend_Sprite(lua_State* L);
void extend_LayerColor(lua_State* L);
void extend_ParticleSystem(lua_State* L);
void extend_GLProgram(lua_State* L);
void extend_Texture2D(lua_State* L);
void extend_SpriteBatchNode(lua_State* L);
void extend_MotionStreak(lua_State* L);
void extend_AtlasNode(lua_State* L);
void extend_ParticleBatchNode(lua_State* L);
void extend_Label(lua_State* L);
void extend_TMXTiledMap(lua_State* L);
void extend_GLProgramState(lua_State* L);
void extend_TMXLayer(lua_State* L);
void extend_TextureCache(lua_State* L);
void extend_AutoPolygon(lua_State* L);
void extend_PolygonInfo(lua_State* L);
