#pragma once

// The drawing, shader, texture, sprite, label and tile-map extensions: the functions whose
// arguments the generated bindings cannot convert (point tables with counts, uniform arrays, blend
// functions as two numbers, an asynchronous texture load with a Lua callback, ...). Each adds its
// functions to the class table when the generated module registered the class. Defined by
// concern: DrawingExtensions.cpp (draw node, blend functions), ShaderExtensions.cpp,
// TextureExtensions.cpp, LabelExtensions.cpp, SpriteExtensions.cpp (sprites, batches, polygons),
// TileMapExtensions.cpp.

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
