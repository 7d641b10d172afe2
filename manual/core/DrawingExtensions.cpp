#include "manual/core/DrawingExtensions.h"

void extend_DrawNode(lua_State*) {}

void extend_Sprite(lua_State*) {}

void extend_LayerColor(lua_State*) {}

void extend_ParticleSystem(lua_State*) {}

void extend_GLProgram(lua_State*) {}

void extend_Texture2D(lua_State*) {}

void extend_SpriteBatchNode(lua_State*) {}

void extend_MotionStreak(lua_State*) {}

void extend_AtlasNode(lua_State*) {}

void extend_ParticleBatchNode(lua_State*) {}

void extend_Label(lua_State*) {}

void extend_TMXTiledMap(lua_State*) {}

void extend_GLProgramState(lua_State*) {}

void extend_TMXLayer(lua_State*) {}

void extend_TextureCache(lua_State*) {}

void extend_AutoPolygon(lua_State*) {}

void extend_PolygonInfo(lua_State*) {}
